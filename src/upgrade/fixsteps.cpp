/*
 * Brings the data of an older game up to date in steps, each guarded by its own bit, so that a
 * game goes through a step once. The caller runs fix_element_count first, then apply_fix_steps,
 * which works through the rest in a fixed order. A step either sets words of the general data in
 * `gen` or rewrites records in the game's lumps, up to the highest index that `gen` gives. Steps
 * that touch the same attacks or heroes share one pass over them.
 */
#include "upgrade/fixsteps.h"

#include <fmt/core.h>

#include <algorithm>

#include "foundation/cmdline.h"
#include "foundation/globals.h"
#include "foundation/paths.h"
#include "foundation/records.h"
#include "foundation/util.h"
#include "gamedata/attacks.h"
#include "gamedata/attackwords.h"
#include "gamedata/doors.h"
#include "gamedata/enemies.h"
#include "gamedata/general.h"
#include "gamedata/heroes.h"
#include "gamedata/items.h"
#include "gamedata/lumpnames.h"
#include "gamedata/npcs.h"
#include "gamedata/textboxes.h"
#include "gamedata/wordbuffer.h"
#include "upgrade/lumpedits.h"
#include "upgrade/progress.h"

namespace zyr {
namespace {

using state::gen;

// Sets the bit, and says whether its step has yet to run.
bool claim(FixBit bit) {
    // The bit is set before the step has done its work, so a caller that gets true must go on to
    // do it: the next call returns false.
    if (getfixbit(bit)) return false;
    setfixbit(bit, true);
    return true;
}

bool due(FixBit bit, std::string_view message) {
    if (!claim(bit)) return false;
    upgrade_message(message);
    return true;
}

bool due_in_full(FixBit bit, std::string_view message) {
    // The order matters: without a full upgrade the bit is not claimed, so the step stays due for
    // a later run that is one.
    return full_upgrade && due(bit, message);
}

void clear_item_costs() {
    patch_records(join_path(workingdir, "attack.bin"), BinsizeId::Attack, gen[Gen::MaxAttack],
                  [](std::span<int> words) {
                      // Records of this lump begin at AttackWord::Extension, so the word numbers
                      // are taken relative to it. The last word is cleared too.
                      clear_words(words, AttackWord::ItemCosts - AttackWord::Extension,
                                  AttackWord::SoundEffect - AttackWord::Extension);
                  });
}

// An author who has set any hand point knows of them, and keeps them all.
void set_default_hand_points() {
    const std::string lump = game + ".dt0";
    // All heroes are looked at before anything is written, so a single nonzero word in the last
    // hero still leaves the whole lump untouched.
    for (int hero = 0; hero <= gen[Gen::MaxHero]; ++hero) {
        const std::vector<int> words = load_sized_record(lump, BinsizeId::Hero, hero);
        for (int word = HeroWord::HandAX; word <= HeroWord::HandBY; ++word) {
            if (words[word] != 0) return;
        }
    }
    // Only the two X words need a value: the scan above has shown that both Y words are 0 in every
    // hero.
    patch_records(lump, BinsizeId::Hero, gen[Gen::MaxHero], [](std::span<int> words) {
        words[HeroWord::HandAX] = 24;
        words[HeroWord::HandBX] = -20;
    });
}

// A stun used to cancel its target's attack by itself. One that cures or that raises the stat does not.
void make_stun_cancel_attack(std::span<int> attack) {
    const auto math = static_cast<DamageMath>(attack[AttackWord::DamageMath]);
    const bool sets_percentage = math == DamageMath::PercentOfMax || math == DamageMath::PercentOfCurrent;
    if (attack[AttackWord::TargStat] != to_int(Stat::Stun)) return;
    if (readbit(attack, AttackWord::Bits, AttackBit::CureInsteadOfHarm)) return;
    // With percentage math, extra damage of -50 goes on to set the bit, while 0 or 20 leaves the
    // attack alone. Other kinds of math are not judged by their extra damage here.
    if (sets_percentage && attack[AttackWord::ExtraDamage] >= 0) return;
    setbit(attack, AttackWord::MoreBits, AttackBit::CancelTargetsAttack, true);
}

void replace_damage_mp_bit(std::span<int> attack) {
    if (!readbit(attack, AttackWord::Bits, AttackBit::ObsoleteDamageMp)) return;
    setbit(attack, AttackWord::Bits, AttackBit::ObsoleteDamageMp, false);
    // The old bit goes in any case, but only an attack on HP is turned to MP; one on another stat
    // keeps its target.
    if (attack[AttackWord::TargStat] == to_int(Stat::Hp)) attack[AttackWord::TargStat] = to_int(Stat::Mp);
}

void store_failure_conditions(std::span<int> attack) {
    // Covers all MaxElements, not just the elements that the game uses now.
    for (int element = 0; element < MaxElements; ++element) {
        serattackelementcond(loadoldattackelementalfail(attack, element), attack, AttackWord::fail_condition(element));
    }
}

void fix_attacks() {
    // All three bits are claimed before the loop, so that each attack is loaded and saved at most
    // once, whichever steps are due.
    const bool stuns = due(FixBit::StunCancelsTarget, "Target disabling old stun attacks...");
    const bool mp_damage = due_in_full(FixBit::RemoveDamageMp, "Remove obsolete 'Damage MP' bit...");
    const bool failures = due_in_full(FixBit::AttackElementFails, "Initialised attack elemental failure conditions...");
    if (!stuns && !mp_damage && !failures) return;

    std::vector<int> before(attack_word_count());
    for (int index = 0; index <= gen[Gen::MaxAttack]; ++index) {
        loadattackdata(before, index);
        std::vector<int> attack = before;
        if (stuns) make_stun_cancel_attack(attack);
        if (mp_damage) replace_damage_mp_bit(attack);
        if (failures) store_failure_conditions(attack);
        // The failure step saves every attack, even one whose words compare equal; the other two
        // save only what they changed.
        if (failures || attack != before) saveattackdata(attack, index);
    }
}

// On the raw records: the enemy writer would drop the old elemental flags, which may not have been converted yet.
void clear_enemy_dissolves() {
    patch_records(game + ".dt1", BinsizeId::Enemy, gen[Gen::MaxEnemy],
                  [](std::span<int> enemy) { clear_words(enemy, EnemyWord::Dissolve, EnemyWord::DissolveLength); });
}

// An unused link used to be all zeros, which reads as a link from door 0. The first such link may really be one.
void disable_blank_door_links(const std::string& lump) {
    DoorLinks links{};
    if (!deserdoorlinks(lump, links)) return;
    bool first = true;
    for (DoorLink& link : links) {
        // The first link with source and tags 0 counts as the real one even if it leads somewhere.
        // After a link from door 0 to door 3, every all-zero link is disabled; if the first such
        // link is itself all zeros, it stays and only the later ones get source -1.
        if (link.source != 0 || link.tag1 != 0 || link.tag2 != 0) continue;
        if (!first && link.dest == 0 && link.dest_map == 0) link.source = -1;
        first = false;
    }
    serdoorlinks(lump, links);
}

void rewrite_npc_definitions(const std::string& lump) {
    constexpr int OldDefinitionCount = 36;
    std::vector<NPCType> definitions = loadnpcd(lump);
    // A map with 10 definitions gains 26 default ones; any beyond 36 are dropped.
    definitions.resize(OldDefinitionCount);
    savenpcd(lump, definitions);
}

void for_each_map(MapLump lump, void (*step)(const std::string& lump)) {
    for (int map = 0; map <= gen[Gen::MaxMap]; ++map) step(maplumpname(map, lump));
}

void set_default_shop_sounds() {
    // The sounds are copied from the game's own accept and cancel sounds as they are now; a later
    // change to those does not carry over.
    for (const Gen word : {Gen::LearnSound, Gen::BuySound, Gen::HireSound, Gen::SellSound}) {
        gen[word] = gen[Gen::AcceptSound];
    }
    for (const Gen word : {Gen::CantLearnSound, Gen::CantBuySound, Gen::CantSellSound}) {
        gen[word] = gen[Gen::CancelSound];
    }
}

void fix_heroes() {
    // Both bits are claimed first, so that one pass over the heroes and one message serve both
    // steps. With both due, the message ends in "portraits and elemental resists".
    const bool portraits = claim(FixBit::HeroPortraits);
    const bool resists = claim(FixBit::HeroElementals);
    if (!portraits && !resists) return;
    upgrade_message(fmt::format("Initialize hero {}{}{}", portraits ? "portraits" : "",
                                portraits && resists ? " and " : "", resists ? "elemental resists" : ""));

    for (int index = 0; index <= gen[Gen::MaxHero]; ++index) {
        HeroDef hero = loadherodata(index);
        if (portraits) hero.portrait = hero.portrait_pal = -1;
        for (int element = 0; resists && element < element_count(); ++element) {
            // Only the first OldElementCount elements have old data to convert. Later ones get the
            // factor 1, which leaves damage as it is.
            hero.elementals[element] = element < OldElementCount ? load_old_hero_elemental(hero, element) : 1.0F;
        }
        saveherodata(hero, index);
    }
}

void set_default_portrait_palettes() {
    patch_records(game + ".say", BinsizeId::TextBox, gen[Gen::MaxTextBox],
                  [](std::span<int> box) { box[TextBoxWord::PortraitPal] = DefaultPalette; });
}

void set_default_damage_display() {
    gen[Gen::DamageDisplayTicks] = 7;
    gen[Gen::DamageDisplayRise] = 14;
}

// Stores a damage factor for every element from word `first` on, as the record's old flags give it.
auto store_factors(int first, float (*old_factor)(std::span<const int> words, int element)) {
    // Captures by value, since the returned function runs after this one has ended. The old flags
    // are read from the same record that is being filled, so they must lie outside the words
    // written here.
    return [=](std::span<int> words) {
        for (int element = 0; element < MaxElements; ++element) {
            // Each factor takes two words: element 3 is stored from word `first` + 6 on.
            sersingle(words, first + 2 * element, old_factor(words, element));
        }
    };
}

void fix_elemental_resists() {
    if (due_in_full(FixBit::EnemyElementals, "Initialising enemy elemental resists...")) {
        patch_records(game + ".dt1", BinsizeId::Enemy, gen[Gen::MaxEnemy],
                      store_factors(EnemyWord::Elementals, loadoldenemyresist));
    }
    if (due_in_full(FixBit::ItemElementals, "Initialising equipment elemental resists...")) {
        patch_records(game + ".itm", BinsizeId::Item, gen[Gen::MaxItem],
                      store_factors(ItemWord::Elementals, loadolditemelemental));
    }
}

}  // namespace

void fix_element_count() {
    // A reference into the general data, so assigning to it changes the game's own count.
    int& count = gen[Gen::NumElements];
    if (claim(FixBit::NumElements)) count = OldElementAndTypeCount;
    // Checked on every call, not only when the bit is new: a stored count of 0 or -2 becomes 1
    // even in a game that had this step long ago.
    if (count >= 1) return;
    upgrade_message(fmt::format("genNumElements was {}, fixing", count));
    count = 1;
}

void apply_fix_steps() {
    constexpr int OldLastItem = 254;
    constexpr int OldHighestLevel = 99;

    if (due(FixBit::AttackItems, "Zero new ammunition data...")) clear_item_costs();
    if (due(FixBit::HandPoints, "Reset hero hand points...")) set_default_hand_points();
    fix_attacks();
    if (due(FixBit::DefaultDissolve, "Initializing default enemy fade...")) gen[Gen::EnemyDissolve] = 0;
    if (due(FixBit::EnemyDissolve, "Initializing default enemy fade (per enemy)...")) clear_enemy_dissolves();
    // Turned on just for games that lack the bit; a game that already has it keeps its own
    // setting.
    if (due(FixBit::PushNpcCompatibility, "Enabling 'Simulate pushable NPC bug' bitset...")) {
        set_option(GameOption::PushedNpcsIgnoreNpcs, true);
    }
    // Must stay ahead of fix_elemental_resists, which patches items 0 to Gen::MaxItem: with 254
    // stored here, it goes through 255 records.
    if (due(FixBit::MaxItem, "Store max item number in GEN...")) gen[Gen::MaxItem] = OldLastItem;
    if (due(FixBit::BlankDoorLinks, "Disable redundant blank door links...")) {
        for_each_map(MapLump::DoorLinks, disable_blank_door_links);
    }
    if (due(FixBit::ShopSounds, "Set default soundeffects...")) set_default_shop_sounds();
    if (due(FixBit::ExtendedNpcs, "Initialize extended NPC data...")) {
        for_each_map(MapLump::NpcDefinitions, rewrite_npc_definitions);
    }
    fix_heroes();
    if (due_in_full(FixBit::TextBoxPortraits, "Initialize text box portrait data...")) set_default_portrait_palettes();
    if (due(FixBit::DamageDisplay, "Initialize damage display time/distance data...")) set_default_damage_display();
    if (due(FixBit::LevelCap, "Set level cap to 99...")) gen[Gen::LevelCap] = OldHighestLevel;
    if (due(FixBit::MaxLevel, "Set max level to 99...")) gen[Gen::MaxLevel] = OldHighestLevel;
    if (due(FixBit::OldElementalFailure, "Enabling 'Simulate old fail vs. element resist bit' bitset")) {
        set_option(GameOption::OldElementalFailure, true);
    }
    // Claims its bits only in a full upgrade, so it may find work in a game that has long had all
    // the steps above.
    fix_elemental_resists();
}

}  // namespace zyr
