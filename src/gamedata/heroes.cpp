/*
 * Reads and writes hero records by running one layout over either a FieldReader or a FieldWriter,
 * so both directions share the same word positions. The whole-record functions find the record's
 * offset, move its words in one go, and leave the decoding to that layout. Reading covers only the
 * elements the game has, whereas writing covers all of them. The stat pairs have a layout of their
 * own, which also serves callers that hold just those words.
 */
#include "gamedata/heroes.h"

#include "foundation/debuglog.h"
#include "foundation/globals.h"
#include "foundation/util.h"
#include "gamedata/binsize.h"
#include "gamedata/general.h"
#include "gamedata/recordfields.h"

namespace zyr {
namespace {

constexpr int MaxHeroNameLength = 16;
constexpr int MaxListNameLength = 10;

using StatWords = std::array<int, 2 * StatCount>;

// The two values of a stat sit side by side: with first_word 23, stat 3 has its lev0 in word 29
// and its levmax in word 30.
void stats_layout(auto field, int first_word, auto& lev0, auto& levmax) {
    for (int stat = 0; stat < StatCount; ++stat) field.numbers(first_word + 2 * stat, lev0[stat], levmax[stat]);
}

void hero_layout(auto field, auto& hero, int elements) {
    field.low_byte_text(0, hero.name, MaxHeroNameLength);
    field.numbers(17, hero.sprite, hero.sprite_pal, hero.walk_sprite, hero.walk_sprite_pal, hero.def_level,
                  hero.def_weapon);
    stats_layout(field, 23, hero.lev0, hero.levmax);
    for (int list = 0; list < SpellListCount; ++list) {
        for (int slot = 0; slot < SpellsPerList; ++slot) {
            auto& spell = hero.spell_lists[list][slot];
            // Lists follow one another without a gap: slot 2 of list 1 is entry 26, at words 99
            // and 100. The last entry ends at word 238, just before the portrait.
            field.numbers(47 + 2 * (list * SpellsPerList + slot), spell.attack, spell.learned);
        }
        // Each name takes 11 words, so list 1 starts at 254 and the four end at 286, right before
        // portrait_pal.
        field.low_byte_text(243 + list * (1 + MaxListNameLength), hero.list_name[list], MaxListNameLength);
    }
    field.numbers(239, hero.portrait, hero.bits);
    field.numbers(287, hero.portrait_pal, hero.list_type);
    field.numbers(292, hero.have_tag, hero.alive_tag, hero.leader_tag, hero.active_tag, hero.max_name_len);
    field.numbers(HeroWord::HandAX, hero.hand_a_x, hero.hand_a_y, hero.hand_b_x, hero.hand_b_y);
    field.numbers(301, part_of(hero.elementals, 0, elements));
}

}  // namespace

bool HeroDef::has(HeroBit bit) const {
    return readbit(bits, 0, to_int(bit));
}

void HeroDef::set(HeroBit bit, bool on) {
    setbit(bits, 0, to_int(bit), on);
}

HeroDef loadherodata(int index) {
    HeroDef hero;
    deserherodef(game + ".dt0", hero, index);
    return hero;
}

void saveherodata(const HeroDef& hero, int index) {
    serherodef(game + ".dt0", hero, index);
}

void deserherodef(const std::string& file, HeroDef& hero, int record) {
    if (!in_bound(record, 0, state::gen[Gen::MaxHero])) {
        debug("DeSerHeroDef: fail on record:{}", record);
        return;
    }
    const auto offset = record_offset(BinsizeId::Hero, record);
    if (!offset) return;
    if (const auto words = read_words_at(file, *offset, current_words(BinsizeId::Hero))) {
        hero_layout(FieldReader{*words}, hero, element_count());
    }
}

void serherodef(const std::string& file, const HeroDef& hero, int record) {
    const auto offset = record_offset(BinsizeId::Hero, record);
    if (!offset) return;
    if (!getfixbit(FixBit::HeroElementals)) {
        debug("possible corruption: tried to save hero data with fixHeroElementals=0");
    }
    // A copy, because the unused elements are overwritten before saving and the caller's hero must
    // stay as it is.
    HeroDef stored = hero;
    neutralize_unused_elements(stored.elementals);
    std::vector<int> words(current_words(BinsizeId::Hero));
    // Uses MaxElements, not the game's own count, so that the neutral factors of unused elements
    // are written as well.
    hero_layout(FieldWriter{words}, stored, MaxElements);
    write_words_at(file, *offset, words);
}

void loadstats2(File& file, Stats& lev0, Stats& levmax) {
    // Here the pairs start at word 0, not at 23 as in a full hero record.
    StatWords words{};
    read_words(file, words);
    stats_layout(FieldReader{words}, 0, lev0, levmax);
}

void savestats2(File& file, const Stats& lev0, const Stats& levmax) {
    StatWords words{};
    stats_layout(FieldWriter{words}, 0, lev0, levmax);
    write_words(file, words);
}

float load_old_hero_elemental(const HeroDef& hero, int element) {
    return old_element_factor(hero.bits, 0, element);
}

}  // namespace zyr
