// The screen on which a save slot is chosen.
#pragma once

namespace zyr {

enum class PickMode {
    Save,
    Load,
    LoadOnBlankScreen,  // In place of the title screen.
};

// What picksave() returns when no slot is chosen.
constexpr int PickedNewGame = -1;  // Also when saving is cancelled.
constexpr int PickedExit = -2;

int picksave(PickMode mode);

// Asks for a slot, and saves the game in it.
void pick_slot_and_save();

}  // namespace zyr
