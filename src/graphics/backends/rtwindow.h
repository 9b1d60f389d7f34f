// A minimal window library: one fixed screen mode with its memory, an event queue, a key table, pointer and joysticks.
// The rtwin back end and the help window stand on it. Any thread may call it; until a screen is open, input is idle.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "foundation/geometry.h"
#include "graphics/backends/builtin.h"
#include "graphics/input/scancodes.h"

namespace zyr::rtwindow {

// Replaces any open screen by a black one of 8 or 32 bits. Returns what went wrong, if anything.
// A screen that is still open when the process ends is closed then.
std::optional<std::string> open_screen(XYPair size, int depth, bool fullscreen);
void close_screen();

int screen_depth();
std::string driver_name();

// Locks the screen memory, whose rows have no gaps, for `draw`; then unlocks it and brings it to the display.
void draw_and_flip(const std::function<void(void* pixels)>& draw);

// Sets the first entries of an 8-bit screen's palette to these 0xAARRGGBB colours. The display changes at once.
void set_palette(std::span<const std::uint32_t> colours);

// It is kept for a screen that opens later.
void set_title(const std::string& title);

enum class EventType { KeyPress, KeyRelease, FocusGained, FocusLost };

// Keys go by their plain PC scancodes: the two Ctrl keys share one, as do a keypad key and the grey key like it.
struct Event {
    EventType type;
    Key scancode = Key::None;
    int character = 0;  // 0 when the key gives none, as the keypad does with NumLock off.
};

// Only this takes in news from the system, so call it until it gives nothing before asking about keys or the pointer.
std::optional<Event> next_event();

bool key_down(Key scancode);

// What next_typed_code gives when the user asks to close the window.
constexpr int CloseButtonCode = 27647;
constexpr int CloseRequestCode = 256;

// A character; or 255 plus 256 times the scancode for a key without one. Shift, Ctrl, Alt and the locks type nothing.
std::optional<int> next_typed_code();

struct Pointer {
    XYPair position;
    int wheel = 0;    // Notches turned up, less those turned down.
    int buttons = 0;  // MouseLeft, MouseRight and MouseMiddle.
};

// Nothing while the pointer is outside the window.
std::optional<Pointer> read_pointer();
void move_pointer(XYPair position);
void show_pointer(bool visible);
void confine_pointer_to_window(bool confined);

std::optional<SdlJoystickReading> read_joystick(int joynum);

}  // namespace zyr::rtwindow
