// The heroes of the party.
#pragma once

namespace zyr {

// Refills the level MP of a party slot for that level.
void resetlmp(int slot, int level);

// How many slots of the spell list hold a spell.
int count_available_spells(int slot, int list);

}  // namespace zyr
