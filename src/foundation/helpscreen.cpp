/*
 * Builds the usage and version texts from the build information, and prints a closing text before
 * the process ends. The two builders only return strings, which can be handed to
 * display_help_string, and that one does not come back. The window is reached through a
 * replaceable slot, so nothing here depends on a display.
 */
#include "foundation/helpscreen.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdio>
#include <cstdlib>

#include "foundation/buildinfo.h"

namespace zyr {

// Starts as a function that does nothing, so the slot can be called without a null check.
void (*slots::show_help_window)(std::string_view text) = [](std::string_view) {};

void display_help_string(std::string_view help, int exit_code) {
    std::fwrite(help.data(), 1, help.size(), stdout);
    // An empty text gets a newline too; the usage and version texts already end in one.
    if (!help.ends_with('\n')) std::fputc('\n', stdout);
    // Flushed first, because the window may wait for a key.
    std::fflush(stdout);
    slots::show_help_window(help);
    std::exit(exit_code);
}

std::string usage_text(std::string_view backend, std::string_view backend_options) {
    return fmt::format(
        "-? -help            Display this help screen\r\n"
        "-v -version         Show version and build info\r\n"
        "-log foldername     Log debug messages to a specific folder\r\n"
        "-full-upgrade       Upgrade game data completely, as Dravik does\r\n"
        "-autosnap N         Automatically save a screen snapshot every N ticks\r\n"
        "-recordinput file   Record keyboard input to a file\r\n"
        "-replayinput file   Replay keyboard input from a previously recorded file\r\n"
        "-gfx backendname    Select graphics backend. This build supports:\r\n"
        "                      {}  (tried in that order)\r\n"
        "-f -fullscreen      Start in full-screen mode if possible\r\n"
        "-w -windowed        Start in windowed mode (default)\r\n"
        " Backend-specific options for gfx_{}: (use -gfx to see others)\r\n"
        "{}\r\n",
        fmt::join(build::GfxBackends, " "), backend, backend_options);
}

std::string version_text() {
    return fmt::format("{}{}\r\n{}\r\n", build::long_version(), build::Flags, fmt::join(build::NoticeLines, "\r\n"));
}

}  // namespace zyr
