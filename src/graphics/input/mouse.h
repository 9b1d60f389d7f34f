// The mouse and the joysticks. Positions are in pixels of the game screen.
#pragma once

#include <optional>
#include <span>

#include "foundation/geometry.h"

namespace zyr {

// The bits of a set of mouse buttons.
constexpr int MouseLeft = 1;
constexpr int MouseRight = 2;
constexpr int MouseMiddle = 4;

struct MouseInfo {
    int x = 0;
    int y = 0;
    int clicks = 0;   // The buttons pressed since the previous read.
    int buttons = 0;  // The buttons down now, and those in `clicks`.
    int wheel = 0;
    int dragging = 0;   // The button that is still held after its click, or 0.
    XYPair clickstart;  // Where the last click began; (0, 0) once a drag has ended.
};

constexpr bool havemouse() {
    return true;
}

// Each click is reported once, so read the mouse once per frame.
MouseInfo readmouse();
void movemouse(int x, int y);
void hidemousecursor();

// Also lifts any confinement of the pointer.
void unhidemousecursor();

constexpr int NoMouseLimit = -1;

// An inclusive rectangle that the pointer may not leave.
struct MouseLimits {
    int xmin = NoMouseLimit;
    int xmax = NoMouseLimit;
    int ymin = NoMouseLimit;
    int ymax = NoMouseLimit;

    friend constexpr bool operator==(MouseLimits, MouseLimits) = default;
};

// Confines the pointer to the inclusive rectangle; four times NoMouseLimit releases it.
void mouserect(int xmin, int xmax, int ymin, int ymax);

// The hot key: ScrollLock frees a confined pointer until the next click.
void free_mouse_on_scroll_lock();

// Forgets the drag, the last click and the confinement that the game asked for, as the program starts.
void reset_mouse();

constexpr int JoystickRange = 100;

struct JoystickState {
    int buttons = 0;  // Bit 0 is the first button.
    int x = 0;        // Both axes run from -JoystickRange to JoystickRange.
    int y = 0;
};

// Nothing when there is no such joystick.
std::optional<JoystickState> readjoy(int joynum);

// The game-port form: x, y, then the first two buttons as 0 for down and -1 for up.
// Returns false, and leaves `joybuf` alone, when there is no such joystick.
bool readjoy(std::span<int, 4> joybuf, int joynum);

}  // namespace zyr
