/*
 * Defines the party's tables, which share one slot number, and the few questions and changes that
 * need more than a plain lookup.
 */
#include "state/partytables.h"

#include <algorithm>

namespace zyr {
namespace state {

PerPartySlot<int> hero;
PerPartySlot<std::string> names;
PerPartySlot<Equipment> eqstuf;
PerPartySlot<BattleMenu> bmenu;
PerPartySlot<SpellLists> spell;
PerPartySlot<LevelMp> lmp;
PerPartySlot<LearnedSpells> learnmask;
std::bitset<PartySlots> hmask;
std::array<InventSlot, MaxInventorySlots> inventory;
int gold;
StatNames statnames;

}  // namespace state

bool slot_occupied(int slot) {
    // The range test comes first, so that a bad number never indexes the table; hero_alive() leans
    // on this too.
    return is_party_slot(slot) && state::hero[slot] > 0;
}

bool hero_alive(int slot) {
    return slot_occupied(slot) && state::gam.hero[slot].stat.cur[Stat::Hp] > 0;
}

std::vector<int> spells_just_learnt(int slot) {
    std::vector<int> spells;
    for (int bit = 0; bit < SpellListCount * SpellsPerList; ++bit) {
        // One run of bits covers the lists end to end: the quotient picks the list, the remainder
        // the place in it.
        if (state::learnmask[slot][bit]) spells.push_back(state::spell[slot][bit / SpellsPerList][bit % SpellsPerList]);
    }
    return spells;
}

void add_gold(std::int64_t amount) {
    // The sum is made in 64 bits, so it can pass the int range before it is clamped: 1,999,999,990
    // plus 50 gives 2,000,000,000.
    state::gold = static_cast<int>(std::clamp<std::int64_t>(state::gold + amount, 0, MaxGold));
}

}  // namespace zyr
