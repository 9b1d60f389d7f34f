// Reads the one file in which earlier versions kept all of a game's saves. Each slot is two records of 15000 words.
// Whatever the file lacks, itself included, reads as zeros.
#pragma once

#include "saves/savepreview.h"

namespace zyr {

// Into a game that has just been reset. A slot that holds no game changes nothing.
void old_loadgame(int slot);

void old_loadglobalvars(int slot, int first, int last);

// A slot of version 2 holds a game that loads, but it does not count as used and has no preview.
bool old_slot_holds_game(int slot);
bool old_save_slot_used(int slot);
int old_count_used_save_slots();

int old_slot_map(int slot);
SaveSlotPreview old_get_save_slot_preview(int slot);

}  // namespace zyr
