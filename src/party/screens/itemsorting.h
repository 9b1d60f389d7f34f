// Rearranging the inventory on the items screen.
#pragma once

#include <array>

#include "gamedata/general.h"

namespace zyr {

// What the screen knows of the item in a slot. It moves with the stack, so that no record is read twice.
struct ItemMarks {
    bool usable = false;     // Outside battle.
    bool permanent = false;  // It cannot be thrown away.
};

using InventoryMarks = std::array<ItemMarks, MaxInventorySlots>;

InventoryMarks mark_inventory();

void itemmenuswap(InventoryMarks& marks, int first, int second);

// Closes the gaps and sorts by the game's scheme, without merging stacks. True when anything moved.
bool items_menu_autosort(InventoryMarks& marks);

}  // namespace zyr
