/*
 * Converts enemies between EnemyDef and the words of a record, in the game's lump or in the
 * working copy. Both directions go through enemy_layout, so a field's position is stated once, and
 * the record functions adapt the words to the game's record size. Until the EnemyElementals fix is
 * recorded, loading takes damage factors from the old flags instead of the stored numbers. The
 * overloads on plain words skip the decoding but use the same files.
 */
#include "gamedata/enemies.h"

#include "foundation/file.h"
#include "foundation/globals.h"
#include "foundation/util.h"
#include "gamedata/binsize.h"
#include "gamedata/general.h"
#include "gamedata/recordfields.h"

namespace zyr {
namespace {

constexpr int MaxEnemyNameLength = 16;
constexpr int FirstOldTypeBit = 24;
constexpr float OldTypeFactor = 1.8F;

// The first eight elements kept their old words when the others were added at the end.
void split_by_element_layout(auto field, auto& values, int elements, int old_word, int new_word) {
    field.numbers(old_word, part_of(values, 0, small(elements, OldElementCount)));
    // With 64 elements, elemental_hit fills words 83 to 90 and then 183 to 238, which ends just
    // before EnemyWord::Elementals at 239.
    field.numbers(new_word, part_of(values, OldElementCount, elements));
}

// Only the first `elements` entries of the arrays by element are visited; when reading, the rest
// keep their defaults.
void enemy_layout(auto field, auto& enemy, int elements) {
    auto& steal = enemy.steal;
    auto& reward = enemy.reward;
    auto& spawn = enemy.spawn;
    field.wide_text(0, enemy.name, MaxEnemyNameLength);
    field.numbers(EnemyWord::Steal, steal.thievability, steal.item, steal.item_rate, steal.rare_item,
                  steal.rare_item_rate);
    field.numbers(EnemyWord::Dissolve, enemy.dissolve, enemy.dissolve_length, enemy.death_sound, enemy.cursor_offset);
    field.numbers(EnemyWord::Pic, enemy.pic, enemy.pal, enemy.size);
    field.numbers(56, reward.gold, reward.exper, reward.item, reward.item_rate, reward.rare_item,
                  reward.rare_item_rate);
    field.numbers(62, enemy.stat);
    field.flags(EnemyWord::Bits, 54, enemy.harmed_by_cure, enemy.mp_idiot, enemy.is_boss, enemy.unescapable,
                enemy.die_without_boss, enemy.flee_instead_of_die);
    // Bit numbers run on across 16-bit words, so ignore_for_alone, bit 64, is bit 0 of word 74 + 4
    // = 78, right before the spawns.
    field.flags(EnemyWord::Bits, 60, enemy.enemy_untargetable, enemy.hero_untargetable, enemy.death_unneeded,
                enemy.never_flinch, enemy.ignore_for_alone);
    field.numbers(79, spawn.on_death, spawn.non_elemental_death, spawn.when_alone, spawn.non_elemental_hit);
    split_by_element_layout(field, spawn.elemental_hit, elements, 83, 183);
    // One word, then three lists of five, fill words 91 to 106, so the counterattacks follow at
    // 107.
    field.numbers(91, spawn.how_many, enemy.regular_ai, enemy.desperation_ai, enemy.alone_ai);
    split_by_element_layout(field, enemy.elem_counter_attack, elements, 107, 127);
    field.numbers(115, enemy.stat_counter_attack);
    field.numbers(EnemyWord::Elementals, part_of(enemy.elementals, 0, elements));
}

// The working copy is the player's own, so it is used only under its exact name, and never through a link.
std::vector<int> load_enemy_words(int index, EnemyFile file) {
    if (file == EnemyFile::Lump) return load_sized_record(enemy_file_path(file), BinsizeId::Enemy, index);
    File copy = open_own_file(OwnName(enemy_file_path(file)));
    return load_sized_record(copy, BinsizeId::Enemy, index);
}

}  // namespace

std::string enemy_file_path(EnemyFile file) {
    return file == EnemyFile::WorkingCopy ? tmpdir + "dt1.tmp" : game + ".dt1";
}

EnemyDef loadenemydata(int index, EnemyFile file) {
    const std::vector<int> words = load_enemy_words(index, file);
    EnemyDef enemy;
    enemy_layout(FieldReader{words}, enemy, element_count());
    // Checked on each load, and the factors that the layout has just read are replaced.
    if (!getfixbit(FixBit::EnemyElementals)) {
        for (int element = 0; element < element_count(); ++element) {
            enemy.elementals[element] = loadoldenemyresist(words, element);
        }
    }
    return enemy;
}

void saveenemydata(EnemyDef& enemy, int index, EnemyFile file) {
    for (int element = element_count(); element < MaxElements; ++element) {
        enemy.spawn.elemental_hit[element] = 0;
        enemy.elem_counter_attack[element] = 0;
    }
    // The unused factors are neutralized in a copy, so the caller's elementals stay as they were,
    // unlike the two arrays cleared above.
    EnemyDef stored = enemy;
    neutralize_unused_elements(stored.elementals);
    std::vector<int> words(current_words(BinsizeId::Enemy));
    // Writes all MaxElements entries, not just the game's, so that unused factors are stored as
    // neutral instead of being left as zero words. Old flags have no place in the layout and stay
    // 0.
    enemy_layout(FieldWriter{words}, stored, MaxElements);
    saveenemydata(words, index, file);
}

void loadenemydata(std::span<int> words, int index, EnemyFile file) {
    // The loaded record can be longer or shorter than the caller's buffer, so it is fitted to it.
    copy_words(load_enemy_words(index, file), words);
}

void saveenemydata(std::span<const int> words, int index, EnemyFile file) {
    if (file == EnemyFile::Lump) return store_sized_record(words, enemy_file_path(file), BinsizeId::Enemy, index);
    // Opened for reading and writing, as one record is replaced among others.
    File copy = open_own_file(OwnName(enemy_file_path(file)), OpenMode::ReadWrite);
    store_sized_record(words, copy, BinsizeId::Enemy, index);
}

float loadoldenemyresist(std::span<const int> words, int element) {
    // Elements past the first eight, up to OldElementAndTypeCount, had one flag each: element 9 is
    // bit 24 + 9 - 8 = 25, and gives 1.8 when set or 1.0 when clear. Other elements go to
    // old_element_factor.
    if (!in_bound(element, OldElementCount, OldElementAndTypeCount - 1)) {
        return old_element_factor(words, EnemyWord::Bits, element);
    }
    return xreadbit(words, FirstOldTypeBit + element - OldElementCount, EnemyWord::Bits) ? OldTypeFactor : 1.0F;
}

}  // namespace zyr
