// The plain text window in which the usage text and start-up errors are shown.
#pragma once

#include <string_view>

namespace zyr {

// For slots::show_help_window. Returns when a key is typed or the window is closed, and at once if there is no display.
void show_help_window(std::string_view text);

}  // namespace zyr
