// The keyboard as every screen reads it: setkeys once per frame (a "tick"), then questions about single keys.
#pragma once

#include <string>

#include "graphics/input/scancodes.h"

namespace zyr {

// Reads the keys for a new tick and serves the hot keys that work on every screen.
// On a quit request (a closed window, PgUp+PgDn+Esc, setquitflag) it ends the program instead of returning.
void setkeys();

// The KeyDown, KeyPressed and KeyNewlyPressed bits of a key in this tick. A held key reads as pressed again from its
// `repeat_wait`th tick on, every `repeat_rate` ticks; 0 stands for the values given to setkeyrepeat.
// The arrow keys repeat in step: the first long-held one that is asked about in a tick decides for all four.
int keyval(Key key, int repeat_wait = 0, int repeat_rate = 0);

// Down, or tapped since the previous tick: keyval > 0.
inline bool key_held(Key key) {
    return keyval(key) > 0;
}

// Pressed or auto-repeated in this tick: keyval > 1.
inline bool key_pressed(Key key) {
    return keyval(key) > KeyDown;
}

// Pressed in this tick; a repeat does not count.
inline bool key_newly_pressed(Key key) {
    return (keyval(key) & KeyNewlyPressed) != 0;
}

// Hides the key from the rest of this tick and restarts its repeat delay. Key::QuitRequest withdraws that request.
void clearkey(Key key);

constexpr int DefaultKeyRepeatWait = 8;
constexpr int DefaultKeyRepeatRate = 1;

// Both are counted in ticks. Without arguments it restores the defaults.
void setkeyrepeat(int repeat_wait = DefaultKeyRepeatWait, int repeat_rate = DefaultKeyRepeatRate);

// The characters typed or auto-repeated in this tick, on a US layout. Alt gives the font's symbols 130 to 223.
std::string getinputtext();

// The character on a key of the main block, or 0 if it has none. Space is not among them.
char key2text(Key key, bool shift, bool alt);

// Runs ticks until a key is pressed. Ctrl, Alt and Shift count only with `modkeys`.
Key waitforanykey(bool modkeys = false);

// Runs ticks until a key is pressed or, from the fourth tick on, a button of the first joystick is down.
Key getkey();

// Makes the next setkeys end the program.
void setquitflag();

// For work that keeps the frame loop waiting: looks at the window's events, and ends the program on a quit request as
// setkeys() does. The keys pressed meanwhile are kept for the next setkeys().
void end_program_on_quit_request();

// The same for a window that is being closed. Any thread may call it.
void post_terminate_signal();

// Forgets every key and any quit request.
void reset_keyboard();

// The same, and also a window's close request that no read has seen yet, as the program starts.
void forget_keyboard();

}  // namespace zyr
