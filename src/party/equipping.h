// Who can wear what, and changing equipment as the player does it: unlike a script, he never loses an item by it.
// Items are named by their number + 1, with 0 for nothing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "state/partytables.h"

namespace zyr {

struct ItemData;

// Nothing for an item that is not worn.
std::optional<int> equip_slot_of(const ItemData& item);
std::string equip_slot_name(int equip_slot);

// The inventory slots that hold something for one of a hero's equipment slots.
using EquippableList = std::vector<int>;
std::array<EquippableList, EquipSlots> equippable_items(int party_slot);

// How the hero's stats would change with `item` in place of what he wears. Nothing means his default weapon.
Stats equipment_preview(int party_slot, int equip_slot, int item);

// Both are false, and change nothing, when the inventory has no room for what comes off.
bool change_equipment(int party_slot, int equip_slot, int item);
bool take_off_equipment(int party_slot, int equip_slot);

}  // namespace zyr
