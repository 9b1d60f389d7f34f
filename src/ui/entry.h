// Editing a number or a text with the keyboard. A screen calls one of these once a frame, after reading the keys.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/input/scancodes.h"

namespace zyr {

struct GrabOptions {
    bool returninput = false;   // Report whether a key acted on the number, rather than whether it changed.
    bool use_clipboard = true;  // Obey the copy and paste chords.
    bool autoclamp = true;      // Bring the number into range even when nothing was typed.
};

// Digits, Backspace and signs edit `n`; `less` and `more` step it and wrap (Key::None for no key).
bool intgrabber(std::int64_t& n, std::int64_t min, std::int64_t max, Key less = Key::Left, Key more = Key::Right,
                GrabOptions options = {});
bool intgrabber(int& n, int min, int max, Key less = Key::Left, Key more = Key::Right, GrabOptions options = {});

// Types at the end of `text`, up to `maxl` characters. True when it changed.
bool strgrabber(std::string& text, int maxl);
// Empties the clipboard of the number and text entries, as at the start of the program.
void forget_clipboard();

// Edits `text` at the cursor `insert`, which is the number of characters before it, or -1 for the end. With `numlines`
// above 1 the text has lines, wrapped at `wrapchars`, and the result is the cursor's line; otherwise it is 0.
int stredit(std::string& text, int& insert, int maxl, int numlines = 1, int wrapchars = 1);

}  // namespace zyr
