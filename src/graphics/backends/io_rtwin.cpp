/*
 * Supplies keys, pointer and joysticks from rtwindow to the back-end table. Key state comes from
 * two sources: events fill extrakeys for the grey and keypad keys, and io_rtwin_updatekeys adds
 * the keys whose state the library can tell directly. Pointer positions are converted between
 * window pixels and game pixels with the zoom and top border from rtwin_display. The key, limit
 * and pointer state is guarded by keybdmutex, which process_events expects to be held already.
 */
#include "graphics/backends/io_rtwin.h"

#include <array>
#include <atomic>
#include <optional>
#include <utility>

#include "foundation/rounding.h"
#include "graphics/backends/builtin.h"
#include "graphics/backends/gfx_rtwin.h"
#include "graphics/backends/procptrs.h"
#include "graphics/backends/rtwindow.h"
#include "graphics/input/keyboard.h"
#include "graphics/input/polling.h"

namespace zyr {
namespace {

// Added to a grey key's scancode, this gives its keypad twin, which relies on both groups having
// the same order.
constexpr int GreyKeyToKeypad = to_int(Key::Keypad7) - to_int(Key::Home);

// The library cannot tell these keys from the one whose scancode they share, so each reads as down with it.
constexpr std::pair<Key, Key> CombinedKeys[] = {
    {Key::Shift, Key::LeftShift},   {Key::Shift, Key::RightShift},  {Key::LeftAlt, Key::Alt},
    {Key::RightAlt, Key::Alt},      {Key::LeftCtrl, Key::Ctrl},     {Key::RightCtrl, Key::Ctrl},
    {Key::KeypadSlash, Key::Slash}, {Key::KeypadEnter, Key::Enter}, {Key::PrintScreen, Key::KeypadAsterisk},
    {Key::Pause, Key::NumLock},
};

// Atomic because io_rtwin_restore_pointer reads it on whichever thread handles a focus event.
std::atomic<bool> rememmvis = true;  // The game wants the pointer shown.

// These three are touched only under keybdmutex.
KeyStates extrakeys{};  // KeyDownNow for the grey and keypad keys, which only their events tell apart.
// In window pixels, with the top border included. Empty while the pointer is free.
std::optional<MouseLimits> screen_limits;
rtwindow::Pointer last_pointer;  // The last good reading, in game pixels.

bool is_grey_or_keypad(Key scancode) {
    // Keypad minus and plus lie inside this range but are left to rtwindow::key_down.
    return scancode >= Key::Home && scancode <= Key::Delete && scancode != Key::KeypadMinus &&
           scancode != Key::KeypadPlus;
}

void process_key_event(const rtwindow::Event& event, int value) {
    if (!is_grey_or_keypad(event.scancode)) return;
    // A grey key comes without a character and a keypad key with one: the scancode of Home sets
    // Home in the first case and Keypad7 in the second.
    extrakeys[to_int(event.scancode) + (event.character != 0 ? GreyKeyToKeypad : 0)] = value;
}

void process_events() {
    while (const auto event = rtwindow::next_event()) {
        switch (event->type) {
            // The pointer is shown on losing focus even if the game hides it, and the game's
            // choice returns with the focus.
            case rtwindow::EventType::FocusLost: rtwindow::show_pointer(true); break;
            case rtwindow::EventType::FocusGained: io_rtwin_restore_pointer(); break;
            case rtwindow::EventType::KeyPress: process_key_event(*event, KeyDownNow); break;
            case rtwindow::EventType::KeyRelease: process_key_event(*event, 0); break;
        }
    }
    // Empties the queue of typed codes; those other than the two close codes are dropped.
    while (const auto code = rtwindow::next_typed_code()) {
        if (*code == rtwindow::CloseButtonCode || *code == rtwindow::CloseRequestCode) post_terminate_signal();
    }
    if (rtwindow::key_down(Key::Alt) && rtwindow::key_down(Key::F4)) post_terminate_signal();
}

// The main thread calls this one without the mutex.
void io_rtwin_pollkeyevents() {
    // Needed because process_events writes extrakeys, which the polling thread also uses.
    const std::lock_guard lock(keybdmutex);
    process_events();
}

void io_rtwin_updatekeys(int* keybd) {
    process_events();
    KeyStates down = extrakeys;
    for (int code = 0; code <= to_int(Key::ContextMenu); ++code) {
        // Grey and keypad keys are skipped, since their shared scancode would mark the wrong twin
        // as down.
        if (!is_grey_or_keypad(Key{code}) && rtwindow::key_down(Key{code})) down[code] = KeyDownNow;
    }
    if (rtwindow::key_down(Key::Center)) down[Key::Keypad5] = KeyDownNow;
    // Has to follow the reads above. No source in the table is itself a combined key, so the order
    // of its entries does not matter.
    for (const auto& [combined, source] : CombinedKeys) down[combined] |= down[source];
    // Adds to the caller's array without clearing it, so bits already set there remain.
    for (int code = 0; code < KeyCount; ++code) keybd[code] |= down[code];
}

void update_last_pointer() {
    const auto pointer = rtwindow::read_pointer();
    // Keeps the last good reading when there is no new one.
    if (!pointer) return;
    const XYPair position = screen_limits ? confine_pointer(*screen_limits, pointer->position) : pointer->position;
    // Limits are enforced by moving the real pointer back inside them.
    if (position != pointer->position) rtwindow::move_pointer(position);

    const RtwinDisplay display = rtwin_display();
    last_pointer = *pointer;
    // At zoom 2 with a 20-row border, window position (100, 60) becomes (50, 30) and then (50,
    // 20). A free pointer inside the top border gives a negative y.
    last_pointer.position = position / display.zoom - XYPair{0, display.screen_buffer_offset / display.zoom};
}

void io_rtwin_getmouse(int* mx, int* my, int* mwheel, int* mbuttons) {
    update_last_pointer();
    *mx = last_pointer.position.x;
    *my = last_pointer.position.y;
    *mwheel = last_pointer.wheel;
    *mbuttons = last_pointer.buttons;
}

void io_rtwin_setmouse(int x, int y) {
    const RtwinDisplay display = rtwin_display();
    // The reverse of update_last_pointer: (50, 20) at zoom 2 with a 20-row border goes to (100,
    // 60).
    rtwindow::move_pointer(XYPair{x, y} * display.zoom + XYPair{0, display.screen_buffer_offset});
}

void io_rtwin_mouserect(int xmin, int xmax, int ymin, int ymax) {
    const RtwinDisplay display = rtwin_display();
    // Back in game pixels, because zoom_limits applies the zoom afterwards. At zoom 2 a ymin of 0
    // becomes 10, which is window row 20.
    const int border = display.screen_buffer_offset / display.zoom;
    screen_limits.reset();
    // A negative xmin lifts the limits and frees the pointer.
    if (xmin >= 0) screen_limits = zoom_limits({xmin, xmax, ymin + border, ymax + border}, display.zoom);
    rtwindow::confine_pointer_to_window(screen_limits.has_value());
}

void io_rtwin_setmousevisibility(int visible) {
    rememmvis = visible != 0;
    io_rtwin_restore_pointer();
}

// Returns 0 and leaves the outputs alone when there is no reading. Scaled axes round downwards, so
// -0.5 becomes -1 and 0.5 becomes 0.
int io_rtwin_readjoysane(int joynum, int* button, int* x, int* y) {
    const auto reading = rtwindow::read_joystick(joynum);
    if (!reading) return 0;
    *button = reading->buttons;
    *x = floor_to_int(reading->x * JoystickRange);
    *y = floor_to_int(reading->y * JoystickRange);
    return 1;
}

}  // namespace

// Called after the screen opens, on regained focus and when the game changes its wish, so these
// cases follow one rule.
void io_rtwin_restore_pointer() {
    rtwindow::show_pointer(rtwin_display().windowed && rememmvis);
}

// The polling thread takes the events, so input needs no set-up and the frame wait has nothing to process.
void io_rtwin_setprocptrs() {
    backend.io_init = [] {};
    backend.io_pollkeyevents = io_rtwin_pollkeyevents;
    backend.io_waitprocessing = io_dummy_waitprocessing;
    // The key and mouse bits come from shared routines; this half provides the current state
    // through io_updatekeys and io_getmouse.
    backend.io_keybits = io_amx_keybits;
    backend.io_updatekeys = io_rtwin_updatekeys;
    backend.io_mousebits = io_amx_mousebits;
    backend.io_getmouse = io_rtwin_getmouse;
    backend.io_setmouse = io_rtwin_setmouse;
    backend.io_setmousevisibility = io_rtwin_setmousevisibility;
    backend.io_mouserect = io_rtwin_mouserect;
    backend.io_readjoysane = io_rtwin_readjoysane;
}

}  // namespace zyr
