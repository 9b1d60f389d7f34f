// Who is in the party, what they wear and know, and what the party carries. Their stats are in state::gam.hero.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/general.h"
#include "gamedata/globaltext.h"
#include "gamedata/heroes.h"
#include "state/gamestate.h"

namespace zyr {

constexpr int EquipSlots = 5;
constexpr int WeaponSlot = 0;  // The other four hold armour.
constexpr int BattleMenuEntries = 6;
constexpr int SpellLevels = 8;
constexpr int SpellsPerLevel = SpellsPerList / SpellLevels;
constexpr int MaxStackSize = 99;
constexpr int MaxGold = 2'000'000'000;

// An entry of a hero's battle menu is an attack + 1, 0 for none, or one of these.
constexpr int ItemsMenuEntry = -10;
constexpr int spell_list_entry(int list) {
    return -(list + 1);
}
constexpr bool is_spell_list_entry(int entry) {
    return entry < 0 && entry >= -SpellListCount;
}
constexpr int spell_list_of_entry(int entry) {
    return -entry - 1;
}

// An empty slot may still hold the id and count of its last stack.
struct InventSlot {
    bool used = false;
    int id = 0;
    int num = 0;
    std::string text;   // As the menus show it.
    int sortorder = 0;  // Scratch for the items screen's autosort.
};

template <typename T>
using PerPartySlot = std::array<T, PartySlots>;

using Equipment = std::array<int, EquipSlots>;                                  // Item + 1; 0 is nothing.
using BattleMenu = std::array<int, BattleMenuEntries>;                          // The first is the weapon's attack.
using SpellLists = std::array<std::array<int, SpellsPerList>, SpellListCount>;  // Attack + 1; 0 is an empty slot.
using LevelMp = std::array<int, SpellLevels>;                                   // Casts left at each spell level.
using LearnedSpells = std::bitset<SpellListCount * SpellsPerList>;              // List by list.

namespace state {

// Hero + 1, or 0 for an empty slot. Emptying a slot leaves the other tables as they are, and games can tell.
extern PerPartySlot<int> hero;
extern PerPartySlot<std::string> names;
extern PerPartySlot<Equipment> eqstuf;
extern PerPartySlot<BattleMenu> bmenu;
extern PerPartySlot<SpellLists> spell;
extern PerPartySlot<LevelMp> lmp;
extern PerPartySlot<LearnedSpells> learnmask;  // What the last level-up taught. It is not saved.
extern std::bitset<PartySlots> hmask;          // The locked slots.

extern std::array<InventSlot, MaxInventorySlots> inventory;  // In use up to last_inv_slot().
extern int gold;

extern StatNames statnames;

}  // namespace state

constexpr bool is_party_slot(int slot) {
    return slot >= 0 && slot < PartySlots;
}

constexpr bool is_active_slot(int slot) {
    return slot >= 0 && slot < ActivePartySlots;
}

// These two are false for a number that is no party slot.
bool slot_occupied(int slot);
bool hero_alive(int slot);

// What the list slots marked in state::learnmask hold now, in order: attack + 1, or 0 for one that has been emptied.
std::vector<int> spells_just_learnt(int slot);

// Keeps the purse within 0..MaxGold.
void add_gold(std::int64_t amount);

}  // namespace zyr
