// The party's stacks of items, and putting equipment on and taking it off. Items are named by their number + 1.
#pragma once

#include <span>

#include "gamedata/items.h"
#include "gamedata/shops.h"

namespace zyr {

constexpr int InventoryCaptionLength = MaxItemNameLength + 3;

// What does not fit is lost without a word, which is how text boxes, NPCs, battles and scripts give items.
void getitem(int item, int count = 1);

// How many more of the item the inventory can take.
int room_for_item(int item);

// Whether one of the item would fit once those others were gone.
bool fits_in_place_of(int item, std::span<const Trade> given_up);

// Returns how many were not there to be taken.
int delitem(int item, int amount = 1);

int countitem(int item);

// Removes one from a used slot, and says whether that emptied it.
bool consumeitem(int inventory_slot);

void cleaninventory();

// A caption is the name, the font's count mark and the count. The functions above keep them up to date.
void update_inventory_caption(int inventory_slot);
void rebuild_inventory_captions();

// Takes the item from the inventory and adds its bonuses. Whatever the place held must have been taken off first.
// The default weapon never leaves the inventory or enters it.
void doequip(int item, int party_slot, int equip_slot, int default_weapon);

// With `reset_default_weapon`, a hand that is left empty takes up the default weapon.
void unequip(int party_slot, int equip_slot, int default_weapon, bool reset_default_weapon);

// Gives the hero the weapon's picture and its attack.
void wield(int party_slot, const ItemData& weapon);

}  // namespace zyr
