// The texts that end the program before it has started: usage, version and command-line errors.
#pragma once

#include <string>
#include <string_view>

namespace zyr {

namespace slots {
// Shows the text in a window and waits for a key, if there is a display to show it on. By default does nothing.
extern void (*show_help_window)(std::string_view text);
}  // namespace slots

// Prints the text, shows it in the help window and ends the program without the exit routine.
[[noreturn]] void display_help_string(std::string_view help, int exit_code = 0);

// Lines end in CR LF. `backend` is the graphics back end chosen so far, and `backend_options` describes its options.
std::string usage_text(std::string_view backend, std::string_view backend_options);
std::string version_text();

}  // namespace zyr
