// The key codes that every back end delivers, and the bits of a key's state.
#pragma once

#include "foundation/enumarray.h"

namespace zyr {

// PC set-1 scancodes up to 93, then codes of our own. Scripts and recorded input hold these numbers.
// Any other number, such as one from a script, may be passed as Key{number}: it reads as a key that is up.
// clang-format off
enum class Key : int {
    QuitRequest = -1,
    None = 0,
    Esc = 1,
    Digit1 = 2, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    Minus = 12, Equals, Backspace, Tab,
    Q = 16, W, E, R, T, Y, U, I, O, P,
    LeftBracket = 26, RightBracket, Enter,
    Ctrl = 29,  // Either side.
    A = 30, S, D, F, G, H, J, K, L,
    Semicolon = 39, Apostrophe, Backquote, LeftShift, Backslash,
    Z = 44, X, C, V, B, N, M,
    Comma = 51, Period, Slash, RightShift, KeypadAsterisk,
    Alt = 56,  // Either side.
    Space = 57, CapsLock,
    F1 = 59, F2, F3, F4, F5, F6, F7, F8, F9, F10,
    NumLock = 69, ScrollLock,
    Home = 71, Up, PageUp, KeypadMinus,
    Left = 75,
    Center = 76,  // The keypad's 5 with NumLock off; only the rtwin back end reports it.
    Right = 77, KeypadPlus,
    End = 79, Down, PageDown, Insert, Delete,
    F11 = 87, F12,
    LeftWindows = 91, RightWindows, ContextMenu,
    F13 = 94, F14, F15,
    Shift = 97,  // Either side.
    LeftAlt = 98, RightAlt, LeftCtrl, RightCtrl,
    KeypadSlash = 102, KeypadEnter,
    Keypad7 = 104, Keypad8, Keypad9,
    Keypad4 = 108, Keypad5, Keypad6,
    Keypad1 = 112, Keypad2, Keypad3, Keypad0, KeypadPeriod,
    PrintScreen = 117, Pause,
    JoystickButton1 = 128,  // Only from getkey; the other buttons follow.
};
// clang-format on

constexpr int KeyCount = 128;

// The bits of a key's state.
constexpr int KeyDown = 1;
constexpr int KeyPressed = 2;       // From a back end: pressed since the last read. From keyval: pressed or repeated.
constexpr int KeyNewlyPressed = 4;  // Pressed in this tick; a repeat does not count.
constexpr int KeyDownNow = 8;       // Only between a polled back end and the polling thread.

using KeyStates = EnumArray<Key, int, KeyCount>;

}  // namespace zyr
