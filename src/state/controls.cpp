/*
 * Fills state::carray with the game's controls once per call of control, first from the bound keys
 * and then from the joystick. The keys overwrite every slot, so the stick and its buttons have to
 * be read afterwards, and they replace the key's value where they act. Since a joystick only tells
 * what is down now, the presses are made up from phases and directions remembered between calls.
 * Those outlast a cleared carray and go back to their start in reset_controls.
 */
#include "state/controls.h"

#include <algorithm>

#include "foundation/globals.h"
#include "graphics/input/keyboard.h"
#include "state/calibration.h"
#include "state/joystick.h"

namespace zyr {

// Does nothing until it is assigned, so control can call it without a check.
void (*slots::try_reload_lumps_anywhere)() = [] {};

namespace {

constexpr int Held = KeyDown;
constexpr int Pressed = KeyPressed;
constexpr int PressedAndHeld = KeyPressed | KeyDown;

// A joystick button becomes a control over several frames. These last from screen to screen.
enum class ButtonPhase { Idle, Down, Pressing, Holding };
ButtonPhase joyuse = ButtonPhase::Idle;
ButtonPhase joymenu = ButtonPhase::Idle;

// The four directions as they were when the joystick was last read.
EnumArray<ControlSlot, int, 4> previous_direction{};

int any_of(std::initializer_list<KeyBinding> bindings) {
    int bits = 0;
    // The bits are joined, so a control is held or pressed if this is true of any of its keys.
    for (const KeyBinding binding : bindings) bits |= keyval(state::csetup[binding]);
    return bits;
}

void read_keys() {
    using enum KeyBinding;
    state::carray[ControlSlot::Up] = any_of({Up});
    state::carray[ControlSlot::Down] = any_of({Down});
    state::carray[ControlSlot::Left] = any_of({Left});
    state::carray[ControlSlot::Right] = any_of({Right});
    state::carray[ControlSlot::Use] = any_of({Use1, Use2, Use3});
    state::carray[ControlSlot::Cancel] = any_of({Cancel1, Cancel2});
    state::carray[ControlSlot::Run] = any_of({Run1, Run2});
}

void calibrate_on_hot_key() {
    // Once the joystick is calibrated the hot key does nothing. calibrate runs its own frame loop,
    // so this call lasts until that screen closes.
    if (joystick_calibrated() || !key_held(Key::Ctrl) || !key_pressed(state::csetup[KeyBinding::Calibrate])) return;
    calibrate();
    detect_joysticks();
}

// A stick that stays pushed presses its direction every other frame. Up alone presses in both of its first two.
void push_direction(ControlSlot direction) {
    int& value = state::carray[direction];
    // A direction held from rest goes pressed and held, held, pressed, held; Up goes pressed and
    // held, pressed, held, pressed.
    switch (previous_direction[direction]) {
        case PressedAndHeld: value = direction == ControlSlot::Up ? Pressed : Held; break;
        case Pressed: value = Held; break;
        case Held: value = Pressed; break;
        default: value = PressedAndHeld; break;
    }
}

void read_stick() {
    // The comparison is strict: with thresholds of 40 and 160, a stick at 39 pushes up and one at
    // 40 does not. Both axes are tested, so a diagonal push sets two directions.
    if (state::joy[Joy::Y] < state::joy[Joy::UpThreshold]) push_direction(ControlSlot::Up);
    if (state::joy[Joy::Y] > state::joy[Joy::DownThreshold]) push_direction(ControlSlot::Down);
    if (state::joy[Joy::X] < state::joy[Joy::LeftThreshold]) push_direction(ControlSlot::Left);
    if (state::joy[Joy::X] > state::joy[Joy::RightThreshold]) push_direction(ControlSlot::Right);
    // Comes after the pushes, so that the next call sees their result. It relies on the four
    // directions being the first slots, and takes in directions that came from the keys as well.
    std::copy_n(state::carray.begin(), previous_direction.size(), previous_direction.begin());
}

// The last two phases: the control is pressed for one frame, and held for one.
void finish_press(ButtonPhase& phase, ControlSlot slot) {
    const bool pressing = phase == ButtonPhase::Pressing;
    state::carray[slot] = pressing ? Pressed : Held;
    phase = pressing ? ButtonPhase::Holding : ButtonPhase::Idle;
}

void read_use_button() {
    // A button kept down repeats every three frames: seen in frame 1, it gives a press in 2 and a
    // hold in 3, and is looked at again in 4. A short tap still gives both, as the phases run on
    // after the release.
    if (joyuse != ButtonPhase::Idle) {
        finish_press(joyuse, ControlSlot::Use);
    } else if (assigned_button_down(Joy::UseButton)) {
        joyuse = ButtonPhase::Pressing;
    }
}

// It runs while it is held, and cancels when it is let go.
void read_menu_button() {
    const bool down = assigned_button_down(Joy::MenuButton);
    if (joymenu == ButtonPhase::Idle) {
        if (down) joymenu = ButtonPhase::Down;
    } else if (joymenu == ButtonPhase::Down) {
        // Also set in the frame of the release. Down in frames 1 to 3 and up in 4, the button
        // gives Run in 2, 3 and 4, a pressed Cancel in 5 and a held one in 6.
        state::carray[ControlSlot::Run] = Pressed;
        if (!down) joymenu = ButtonPhase::Pressing;
    } else {
        finish_press(joymenu, ControlSlot::Cancel);
    }
}

}  // namespace

void control(CalibrationKey calibration) {
    if (running_as_slave) slots::try_reload_lumps_anywhere();
    read_keys();
    if (calibration == CalibrationKey::Enabled) calibrate_on_hot_key();
    state::carray[ControlSlot::Spare] = any_of({KeyBinding::Spare});

    // Without a usable joystick the controls stay as the keys left them, and the button phases
    // stand still.
    if (!poll_first_joystick() || !joystick_calibrated()) return;
    read_stick();
    read_use_button();
    read_menu_button();
}

void defaultc() {
    // Listed in the order of KeyBinding. Esc is bound twice, so one press sets both Cancel and
    // Run.
    state::csetup = {{Key::Up, Key::Down, Key::Left, Key::Right,  // Directions
                      Key::Space, Key::Enter, Key::Ctrl,          // Use
                      Key::Esc, Key::Alt,                         // Cancel
                      Key::Esc, Key::Tab,                         // Run
                      Key::J, Key::Comma}};
    set_default_thresholds();
}

void clear_control(ControlSlot slot) {
    state::carray[slot] = 0;
}

void clear_controls() {
    // Stops before Spare, which keeps its value.
    std::fill_n(state::carray.begin(), to_int(ControlSlot::Spare), 0);
}

void discard_input() {
    setkeys();
    // The button phases are left alone, so a joystick press under way can still come out in the
    // next frames.
    clear_controls();
}

void reset_controls() {
    state::carray = {};
    // Leaves the bindings empty; defaultc puts the usual keys in.
    state::csetup = {};
    state::mouse = {};
    state::joy = {};
    state::gotj = {};
    joyuse = joymenu = ButtonPhase::Idle;
    previous_direction = {};
}

}  // namespace zyr
