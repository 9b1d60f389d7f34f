// Saving and loading the running game in numbered slots.
#pragma once

namespace zyr {

constexpr int QuickSaveSlot = 32;

// Finds or makes the folder for the saves of the game being played.
void init_save_system();

// Tells the player when it fails.
void savegame_or_warn(int slot);

// Whether loadgame() would find a game there. Ask before the running game is given up for it.
bool save_slot_loadable(int slot);

// Into a game that has just been reset.
void loadgame(int slot);

int count_used_save_slots();

}  // namespace zyr
