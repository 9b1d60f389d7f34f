// Saving and loading the running game in numbered slots. Each slot is one tree document; a slot without one falls back
// on the single file of older versions, which is never written.
#pragma once

#include <string>

#include "saves/savepreview.h"

namespace zyr {

constexpr int QuickSaveSlot = 32;  // The last slot.

extern std::string savedir;
extern std::string old_savefile;

// Finds or makes the folder for the saves of the game being played.
void init_save_system();

// However it fails, the slot keeps what it held.
bool savegame(int slot);

// The same, telling the player when it fails.
void savegame_or_warn(int slot);

// Whether loadgame() would find a game there. Ask before the running game is given up for it.
bool save_slot_loadable(int slot);

// Into a game that has just been reset. Holding Shift prefers the older file.
void loadgame(int slot);
void new_loadgame(int slot);

// The script globals `first` to `last`, which must exist. Those that the slot lacks become 0.
void loadglobalvars(int slot, int first, int last);
void new_loadglobalvars(int slot, int first, int last);

// Replaces them in the slot. An empty slot gets a file that holds only globals, and still counts as unused.
bool saveglobalvars(int slot, int first, int last);

// The "new" forms leave the older file out. It is counted only when no slot file is in use.
bool save_slot_used(int slot);
bool new_save_slot_used(int slot);
int count_used_save_slots();
int new_count_used_save_slots();

SaveSlotPreview get_save_slot_preview(int slot);

// The older file's game of that number, if it has one, comes back into view.
void erase_save_slot(int slot);

}  // namespace zyr
