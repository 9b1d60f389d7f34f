// The game's controls: what the player means, whichever key or joystick says it. Every game screen reads these.
#pragma once

#include "foundation/enumarray.h"
#include "graphics/input/mouse.h"
#include "graphics/input/scancodes.h"

namespace zyr {

enum class ControlSlot {
    Up,
    Down,
    Left,
    Right,
    Use,
    Cancel,  // On the map it opens the main menu.
    Run,     // From a battle.
    Spare = 8,
};

// The keys behind the controls.
enum class KeyBinding { Up, Down, Left, Right, Use1, Use2, Use3, Cancel1, Cancel2, Run1, Run2, Calibrate, Spare };

namespace state {

inline EnumArray<ControlSlot, int, 9> carray{};  // The key-state bits of each control in this frame.
inline EnumArray<KeyBinding, Key, 13> csetup{};

inline MouseInfo mouse;  // As it was read for this frame of map mode.

}  // namespace state

// Pressed or auto-repeated in this frame.
inline bool pressed(ControlSlot slot) {
    return state::carray[slot] > KeyDown;
}

inline bool held(ControlSlot slot) {
    return state::carray[slot] > 0;
}

enum class CalibrationKey { Enabled, Blocked };

// Fills the controls for this frame, after setkeys. Ctrl+J opens the joystick's calibration unless that is blocked.
void control(CalibrationKey calibration = CalibrationKey::Enabled);

// The default keys and joystick thresholds.
void defaultc();

// These keep the press that closed a screen from acting again in the screen below.
void clear_control(ControlSlot slot);
void clear_controls();
void discard_input();  // Starts a new tick of the keyboard, then clears the controls.

// Forgets the keys and the joystick behind the controls, and what they did last, as at the start of the program.
void reset_controls();

namespace slots {

// Takes the editor's messages while it is linked.
extern void (*try_reload_lumps_anywhere)();

}  // namespace slots
}  // namespace zyr
