// Commands that read the keyboard and the joysticks.

#include "foundation/rounding.h"
#include "foundation/util.h"
#include "graphics/input/mouse.h"
#include "graphics/input/scancodes.h"
#include "scripts/commands/library.h"
#include "scripts/scriptdriver.h"
#include "scripts/scripterr.h"

namespace zyr {
namespace {

constexpr int HighestJoystick = 7;
constexpr int JoystickButtons = 16;
// A stick counts as a pressed direction once it is at least half way over.
constexpr int TiltThreshold = JoystickRange / 2;

// Scripts number a joystick's buttons and directions as keys, after those of the keyboard.
struct JoystickKey {
    // With 16 buttons, the keys 128 to 143 are buttons, and 144 to 147 are left, right, up and
    // down.
    static constexpr int FirstButton = 128;
    static constexpr int Left = FirstButton + JoystickButtons;
    static constexpr int Right = Left + 1;
    static constexpr int Up = Left + 2;
    static constexpr int Down = Left + 3;
};

// One that does not answer reads as centred, with no button down.
JoystickState read_joystick(int number) {
    // A number out of range is moved to the nearest, so 9 reads joystick 7.
    return readjoy(bound(number, 0, HighestJoystick)).value_or(JoystickState{});
}

bool button_down(const JoystickState& joystick, int bit) {
    return (joystick.buttons >> bit & 1) != 0;
}

bool joystick_key_down(const JoystickState& joystick, int key) {
    switch (key) {
        case JoystickKey::Left: return joystick.x <= -TiltThreshold;
        case JoystickKey::Right: return joystick.x >= TiltThreshold;
        case JoystickKey::Up: return joystick.y <= -TiltThreshold;
        case JoystickKey::Down: return joystick.y >= TiltThreshold;
        // Relies on the caller for the range. keyispressed lets through 128 to 147, so what
        // arrives here is 128 to 143, or bits 0 to 15.
        default: return button_down(joystick, key - JoystickKey::FirstButton);
    }
}

// The key's number alone decides between keyboard and joystick, and the second argument matters
// only for a joystick. A key outside both ranges leaves the return value alone.
void keyispressed(Args args) {
    const int key = args[0];
    if (in_bound(key, 1, JoystickKey::FirstButton - 1)) {
        state::scriptret = script_keyval(key) != 0;
    } else if (in_bound(key, JoystickKey::FirstButton, JoystickKey::Down)) {
        state::scriptret = joystick_key_down(read_joystick(args[1]), key);
    }
}

void waitforscancode(Args args) {
    script_wait(args[0]);
}

void joystickbutton(Args args) {
    // Buttons count from 1 and bits from 0. An argument of 0 is raised to 1 and so reads the first
    // button.
    state::scriptret = button_down(read_joystick(args[1]), bound(args[0], 1, JoystickButtons) - 1);
}

void joystickaxis(Args args) {
    const JoystickState joystick = read_joystick(args[2]);
    // A double, so the product below can't overflow an int, and the division keeps its fraction.
    // The floor takes a small negative tilt down to -1, not to 0.
    const double tilt = args[0] <= 0 ? joystick.x : joystick.y;
    // The product is exact. Dividing first would make 29 / 100 * 100 a little less than 29.
    state::scriptret = floor_to_int(tilt * args[1] / JoystickRange);
}

void keyval(Args args) {
    constexpr int LastScancode = 126;
    if (in_bound(args[0], 0, LastScancode)) {
        // Only these two bits reach the script, whereas keyispressed accepts any bit that is set.
        state::scriptret = script_keyval(args[0]) & (KeyDown | KeyPressed);
    } else {
        scripterr(fmt::format("invalid scancode keyval({})", args[0]), ErrorLevel::Bound);
    }
}

constexpr Command KeyCommands[] = {
    {CommandId::KeyIsPressed, keyispressed},
    {CommandId::WaitForScancode, waitforscancode},
    {CommandId::JoystickButton, joystickbutton},
    {CommandId::JoystickAxis, joystickaxis},
    {CommandId::KeyVal, keyval},
};

}  // namespace

std::span<const Command> key_commands() {
    return KeyCommands;
}

}  // namespace zyr
