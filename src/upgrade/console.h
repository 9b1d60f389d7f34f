// A scrolling text console, drawn straight onto the page on show.
#pragma once

#include <string_view>

namespace zyr {

// Takes `h` rows from `top` on and clears them to colour `c`; -1 is the interface's background.
void reset_console(int top, int h, int c);

// Starts a new line, unless the current one is empty.
void show_message(std::string_view text);

// Continues the current line. A text that ends in a comma promises more, so the page is not shown for it.
void append_message(std::string_view text);

}  // namespace zyr
