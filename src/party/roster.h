// Who is in which party slot: adding, finding and swapping heroes. A hero is named by his number + 1, as in
// state::hero, except where a function says "id".
#pragma once

#include "state/partytables.h"

namespace zyr {

struct TextBox;

constexpr int NoSlot = -1;
constexpr int AnyHero = -1;

// The occupied slots from 0 to `last`; without one, the size of the active party.
int herocount(int last = ActivePartySlots - 1);
int free_slots_in_party();

// NoSlot when there is none. The third prefers the active party.
int first_free_slot_in_active_party();
int first_free_slot_in_reserve_party();
int first_free_slot_in_party();

// The first slot on the way from `first` to `last` that holds the hero, or NoSlot.
int findhero(int who, int first = 0, int last = PartySlots - 1, int step = 1);

// Each is -1 when there is no such hero. Of a hero who is there twice, the last gives the later rank.
int partybyrank(int rank);
int herobyrank(int rank);  // His id.
int rankincaterpillar(int id);

// Of the active party, rounded; 0 when it is empty.
int averagelev();

// The level at which a hero would join: `forced_level` unless that is negative, then his own, then the party's.
int joining_level(const HeroDef& definition, int forced_level);

// Builds the hero afresh in the slot, whatever it held. A hero who is named on joining opens that screen.
void addhero(int who, int slot, int forced_level = -1);

// Exchanges all that the two slots hold. Either may be empty.
void doswap(int first, int second);

// Brings the first hero there is into the first free active slot.
void forceparty();

// Takes him out of the party, unless he is the last in it.
void remove_hero(int who);

// Both do nothing when there is no room. A hero who is already active is moved to the first free active slot.
void swap_in_hero(int who);
void swap_out_hero(int who);

void set_hero_locked(int who, bool locked);

// Carries out the hero actions of a text box.
void add_rem_swap_lock_hero(const TextBox& box);

// Refills the slot's level MP for that level.
void resetlmp(int slot, int level);

// Puts attack `attack` - 1 into every empty place of the hero's lists where his definition has it with that `learned`,
// which is 0 for a spell that an item teaches. False when there was none.
bool trylearn(int slot, int attack, int learned);

// Whether trylearn() would find a place. The slot must hold a hero.
bool can_learn(int slot, int attack, int learned);

// How many places of the list hold a spell.
int count_available_spells(int slot, int list);

}  // namespace zyr
