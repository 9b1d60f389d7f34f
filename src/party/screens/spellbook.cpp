/*
 * Turns a hero's battle menu and spell tables into lists and entries that a screen can show, and
 * charges him for a cast. Costs are worked out from his current stats on each call, so entries go
 * stale once he has paid and must be described again. Both describe_spell and pay_for_spell find a
 * level's remaining casts through level_mp_for.
 */
#include "party/screens/spellbook.h"

#include <fmt/core.h>

#include "battle/damage.h"
#include "foundation/util.h"
#include "party/roster.h"

namespace zyr {
namespace {

// The places of a list fall into groups of SpellsPerLevel, and each group shares one counter. It
// is returned by reference so that pay_for_spell can lower it. The counters belong to the hero,
// not to a list.
int& level_mp_for(int slot, int place) {
    return state::lmp[slot][place / SpellsPerLevel];
}

}  // namespace

std::vector<SpellsMenuList> offered_spell_lists(int slot) {
    const HeroDef hero = loadherodata(state::hero[slot] - 1);
    std::vector<SpellsMenuList> lists;
    for (const int entry : state::bmenu[slot]) {
        if (!is_spell_list_entry(entry) || lists.size() == SpellListCount) continue;
        const int list = spell_list_of_entry(entry);
        const SpellListType type = hero.list_type[list];
        // A list without a name is left out, as is one that runs on neither MP nor level MP.
        if (hero.list_name[list].empty() || (type != SpellListType::Mp && type != SpellListType::LevelMp)) continue;
        if (hero.has(HeroBit::HideEmptySpellLists) && count_available_spells(slot, list) == 0) continue;
        lists.push_back({rpad(hero.list_name[list], " ", SpellNameWidth), list, type});
    }
    return lists;
}

SpellsMenuSlot describe_spell(int slot, const SpellsMenuList& list, int place) {
    // Spells are stored as attack number plus one, so 0 or less is an empty place. Its name is
    // blanks of full width, which still gives the cursor something to colour.
    const int known = state::spell[slot][list.menu_index][place];
    if (known <= 0) return {.name = std::string(SpellNameWidth, ' ')};

    const AttackData attack = loadattackdata(known - 1);
    const HeroStats& stats = state::gam.hero[slot].stat;
    SpellsMenuSlot spell{.id = known - 1,
                         .name = rpad(attack.name, " ", SpellNameWidth),
                         .desc = attack.description,
                         .can_use = attack.useable_outside_battle && stats.cur[Stat::Hp] != 0};
    if (list.magic_type == SpellListType::Mp) {
        const int cost = focuscost(attack.mp_cost, stats.cur[Stat::Foc]);
        spell.cost =
            fmt::format("{} {} {}/{}", cost, state::statnames[Stat::Mp], stats.cur[Stat::Mp], stats.max[Stat::Mp]);
        if (stats.cur[Stat::Mp] < cost) spell.can_use = false;
    } else {
        spell.cost = fmt::format("{} {}:  {}", readglobalstring(TextSlot::LevelMp, "Level MP", 20),
                                 place / SpellsPerLevel + 1, level_mp_for(slot, place));
        if (level_mp_for(slot, place) == 0) spell.can_use = false;
    }
    return spell;
}

// A level-MP spell needs no MP, but still takes its cost from whatever there is.
void pay_for_spell(int slot, const SpellsMenuList& list, int place) {
    // The place must hold a spell, and for level MP its counter must be above 0, since neither is
    // checked here. An entry that describe_spell marks as usable meets both.
    const AttackData attack = loadattackdata(state::spell[slot][list.menu_index][place] - 1);
    HeroStats& stats = state::gam.hero[slot].stat;
    const int left = stats.cur[Stat::Mp] - focuscost(attack.mp_cost, stats.cur[Stat::Foc]);
    // With 5 MP left and a cost of 8 the result is 0, not -3.
    stats.cur[Stat::Mp] = small(large(left, 0), stats.max[Stat::Mp]);
    if (list.magic_type == SpellListType::LevelMp) --level_mp_for(slot, place);
}

}  // namespace zyr
