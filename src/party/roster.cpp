/*
 * Keeps the party in parallel tables that share one slot number, where state::hero alone decides
 * whether a slot is occupied. Searches for heroes and for free slots both go through findhero(),
 * since a vacant slot is just another value to look for. addhero() fills a slot's tables from the
 * hero's definition, and doswap() moves heroes by exchanging the tables. Removing or swapping out
 * heroes ends in keep_someone_active(), which brings in a reserve hero when the active party has
 * become empty.
 */
#include "party/roster.h"

#include <algorithm>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/rounding.h"
#include "gamedata/items.h"
#include "gamedata/levels.h"
#include "gamedata/textboxes.h"
#include "party/inventory.h"
#include "party/screens/renamehero.h"
#include "state/tags.h"

namespace zyr {
namespace {

using state::gam;

constexpr int Vacant = 0;  // In state::hero.
constexpr int LastSlot = PartySlots - 1;

HeroState new_hero_state(const HeroDef& definition, const ItemData& weapon, int level) {
    HeroState hero{.lev = level,
                   .exp_next = exptolevel(level + 1),
                   .battle_pic = definition.sprite,
                   .battle_pal = definition.sprite_pal,
                   .def_wep = definition.def_weapon + 1,
                   .pic = definition.walk_sprite,
                   .pal = definition.walk_sprite_pal,
                   .rename_on_status = definition.has(HeroBit::RenameOnStatus)};
    // No stat cap applies here.
    for (int stat = 0; stat < StatCount; ++stat) {
        // The starting weapon's bonus is part of the maximum from the beginning: 40 from the level
        // and 5 from the weapon are stored as 45.
        hero.stat.max[stat] = atlevel(level, definition.lev0[stat], definition.levmax[stat]) + weapon.stat_bonus[stat];
    }
    // Must follow the loop, so that the hero joins with full HP and MP.
    hero.stat.cur = hero.stat.max;
    std::copy_n(definition.elementals.begin(), element_count(), hero.elementals.begin());
    return hero;
}

// The weapon's attack, which comes first, is left for the weapon to fill in.
BattleMenu new_battle_menu(const HeroDef& definition) {
    BattleMenu menu{};
    // Lists without a name leave no gap. With lists 0 and 2 named, they take entries 1 and 2, and
    // the items come at 3.
    int entry = 1;
    for (int list = 0; list < SpellListCount; ++list) {
        if (!definition.list_name[list].empty()) menu[entry++] = spell_list_entry(list);
    }
    menu[entry] = ItemsMenuEntry;
    return menu;
}

SpellLists spells_known_at(const HeroDef& definition, int level) {
    SpellLists known{};
    for (int list = 0; list < SpellListCount; ++list) {
        for (int place = 0; place < SpellsPerList; ++place) {
            const SpellList& spell = definition.spell_lists[list][place];
            // `learned` is the level + 1, so 6 means known from level 5. A 0 is left out here, as
            // such a spell is not learned by level. The place is kept, so that places_to_learn()
            // can compare the two tables place by place.
            if (spell.attack > 0 && spell.learned > 0 && spell.learned - 1 <= level) known[list][place] = spell.attack;
        }
    }
    return known;
}

// The pointers lead straight into state::spell, so trylearn() learns by writing through them.
// Places already filled are passed over. A vacant slot would ask for hero -1, which is why the
// slot must be occupied.
std::vector<int*> places_to_learn(int slot, int attack, int learned) {
    const HeroDef definition = loadherodata(state::hero[slot] - 1);
    std::vector<int*> places;
    for (int list = 0; list < SpellListCount; ++list) {
        for (int place = 0; place < SpellsPerList; ++place) {
            const SpellList& spell = definition.spell_lists[list][place];
            int& known = state::spell[slot][list][place];
            if (known == 0 && spell.attack == attack && spell.learned == learned) places.push_back(&known);
        }
    }
    return places;
}

void keep_someone_active() {
    if (herocount() == 0) forceparty();
}

}  // namespace

int herocount(int last) {
    int count = 0;
    for (int slot = 0; slot <= last; ++slot) count += slot_occupied(slot) ? 1 : 0;
    return count;
}

int free_slots_in_party() {
    return PartySlots - herocount(LastSlot);
}

int first_free_slot_in_active_party() {
    return findhero(Vacant, 0, ActivePartySlots - 1);
}

int first_free_slot_in_reserve_party() {
    return findhero(Vacant, ActivePartySlots);
}

int first_free_slot_in_party() {
    return findhero(Vacant);
}

int findhero(int who, int first, int last, int step) {
    // The sign of `step` decides which end the search stops at, so going backwards needs `first`
    // above `last`, and a step of 0 would never advance.
    for (int slot = first; step > 0 ? slot <= last : slot >= last; slot += step) {
        if (who == AnyHero ? slot_occupied(slot) : state::hero[slot] == who) return slot;
    }
    return NoSlot;
}

int partybyrank(int rank) {
    for (int slot = 0; slot < ActivePartySlots; ++slot) {
        // The rank is counted down only on occupied slots. With heroes in slots 0 and 2, rank 1
        // skips slot 1 and gives slot 2.
        if (slot_occupied(slot) && rank-- == 0) return slot;
    }
    return NoSlot;
}

int herobyrank(int rank) {
    const int slot = partybyrank(rank);
    return slot == NoSlot ? -1 : state::hero[slot] - 1;
}

int rankincaterpillar(int id) {
    int rank = herocount() - 1;
    while (rank >= 0 && herobyrank(rank) != id) --rank;
    return rank;
}

int averagelev() {
    double sum = 0;
    // Vacant slots add nothing and are not in the divisor either: levels 3, 4 and 6 give 13 / 3,
    // rounded to 4.
    for (int slot = 0; slot < ActivePartySlots; ++slot) sum += slot_occupied(slot) ? gam.hero[slot].lev : 0;
    return herocount() > 0 ? round_to_int(sum / herocount()) : 0;
}

int joining_level(const HeroDef& definition, int forced_level) {
    if (forced_level >= 0) return forced_level;
    return definition.def_level >= 0 ? definition.def_level : averagelev();
}

void addhero(int who, int slot, int forced_level) {
    const HeroDef definition = loadherodata(who - 1);
    const ItemData weapon = loaditemdata(definition.def_weapon);
    // Worked out before the slot is filled. Afterwards the party's average would count the
    // newcomer with whatever level the slot held before.
    const int level = joining_level(definition, forced_level);

    state::hero[slot] = who;
    state::names[slot] = definition.name;
    gam.hero[slot] = new_hero_state(definition, weapon, level);
    state::bmenu[slot] = new_battle_menu(definition);
    // Entered directly as item + 1, since new_hero_state() has already added the weapon's bonuses
    // to the stats.
    state::eqstuf[slot] = {definition.def_weapon + 1};
    wield(slot, weapon);
    state::spell[slot] = spells_known_at(definition, level);
    resetlmp(slot, level);
    state::learnmask[slot].reset();
    state::hmask[slot] = false;

    if (definition.has(HeroBit::RenameOnJoining)) renamehero(slot, false);
    party_change_updates();
}

void doswap(int first, int second) {
    // A new table that belongs to the hero has to be listed here, or its contents would stay
    // behind in the slot when he moves.
    const auto exchange = [=](auto&... tables) { (std::swap(tables[first], tables[second]), ...); };
    exchange(state::hero, state::names, gam.hero, state::bmenu, state::eqstuf, state::spell, state::lmp,
             state::learnmask);
    const bool first_locked = state::hmask[first];
    state::hmask[first] = state::hmask[second];
    state::hmask[second] = first_locked;
    party_change_updates();
}

void forceparty() {
    // With someone active this would only shift an active hero to another active slot, so
    // keep_someone_active() checks for that first.
    const int hero = findhero(AnyHero);
    const int free = first_free_slot_in_active_party();
    if (hero != NoSlot && free != NoSlot) doswap(hero, free);
}

// His equipment and his lock stay in the slot, where tags, scripts and the team screen still find them.
void remove_hero(int who) {
    if (herocount(LastSlot) <= 1) return;
    if (const int slot = findhero(who); slot != NoSlot) state::hero[slot] = Vacant;
    keep_someone_active();
}

void swap_in_hero(int who) {
    // Searches from the back, so that of two copies of a hero the one in reserve is brought in.
    const int slot = findhero(who, LastSlot, 0, -1);
    const int free = first_free_slot_in_active_party();
    if (slot != NoSlot && free != NoSlot) doswap(slot, free);
}

void swap_out_hero(int who) {
    const int slot = findhero(who);
    const int free = findhero(Vacant, LastSlot, ActivePartySlots, -1);
    if (slot == NoSlot || free == NoSlot) return;
    doswap(slot, free);
    // If he was the only active hero, the first hero in reserve takes over, which may be himself
    // again.
    keep_someone_active();
}

void set_hero_locked(int who, bool locked) {
    if (const int slot = findhero(who); slot != NoSlot) state::hmask[slot] = locked;
}

// A positive number adds, swaps in or unlocks, and a negative one removes, swaps out or locks. The
// addition comes first, so one box can add a hero and then swap or lock him.
void add_rem_swap_lock_hero(const TextBox& box) {
    if (box.hero_addrem > 0 && free_slots_in_party() > 0) addhero(box.hero_addrem, first_free_slot_in_party());
    if (box.hero_addrem < 0) remove_hero(-box.hero_addrem);
    if (box.hero_swap > 0) swap_in_hero(box.hero_swap);
    if (box.hero_swap < 0) swap_out_hero(-box.hero_swap);
    if (box.hero_lock > 0) set_hero_locked(box.hero_lock, false);
    if (box.hero_lock < 0) set_hero_locked(-box.hero_lock, true);
    // A lock, or a removal that needs no swap, makes no such call itself.
    party_change_updates();
}

// The points are dealt in passes that each reach one spell level higher, and after the eighth start over.
void resetlmp(int slot, int level) {
    // A full round is 8 + 7 + ... + 1 = 36 points, since the first spell level is reached by eight
    // passes and the last by one.
    constexpr int PointsPerRound = SpellLevels * (SpellLevels + 1) / 2;
    // Widened before the 1 is added, so the highest int cannot overflow. Levels below -1 count as
    // no points.
    const std::int64_t points = std::max<std::int64_t>(std::int64_t{level} + 1, 0);
    LevelMp& casts = state::lmp[slot];
    for (int spell_level = 0; spell_level < SpellLevels; ++spell_level) {
        casts[spell_level] = static_cast<int>(points / PointsPerRound) * (SpellLevels - spell_level);
    }
    auto left = points % PointsPerRound;
    // Level 10 has 11 points: passes of 1, 2, 3 and 4 use up ten, and the last goes to the first
    // spell level, which leaves 5, 3, 2, 1 and then zeros. Fewer than 36 points are left here, so
    // `reach` stays within the spell levels.
    for (int reach = 0; left > 0; ++reach) {
        for (int spell_level = 0; spell_level <= reach && left > 0; ++spell_level, --left) ++casts[spell_level];
    }
}

bool trylearn(int slot, int attack, int learned) {
    if (!slot_occupied(slot)) {
        debug("trylearn fail on empty party slot {}", slot);
        return false;
    }
    const std::vector<int*> places = places_to_learn(slot, attack, learned);
    for (int* place : places) *place = attack;
    return !places.empty();
}

bool can_learn(int slot, int attack, int learned) {
    return !places_to_learn(slot, attack, learned).empty();
}

int count_available_spells(int slot, int list) {
    return static_cast<int>(std::ranges::count_if(state::spell[slot][list], [](int attack) { return attack > 0; }));
}

}  // namespace zyr
