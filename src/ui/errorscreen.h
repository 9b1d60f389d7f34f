// The error screen, and plain notices in a centred box.
#pragma once

#include <string_view>

namespace zyr {

// Draws the wrapped message; neither shows the page nor waits.
void basic_textbox(std::string_view message, int col, int page);

// Shows the message over the current screen and waits for a key, fading the screen in for it if need be.
void notification(std::string_view message);

// A notification that also goes to the log.
void visible_debug(std::string_view message);

// For slots::showerror. Shows the error in the built-in colours, and returns only when it is not fatal and the player
// chooses to go on, or when there is no video mode to show it in.
void show_error_screen(std::string_view message, bool isfatal);

}  // namespace zyr
