// What the party carries. Items are named by their number + 1.
#pragma once

namespace zyr {

// What does not fit is dropped.
void getitem(int item, int count = 1);

// Returns how many could not be removed.
int delitem(int item, int amount = 1);

int countitem(int item);

// Removes one from a used inventory slot, and says whether that emptied it.
bool consumeitem(int inventory_slot);

}  // namespace zyr
