// Errors that the player must be told of, and the one way out of the program.
#pragma once

#include <string_view>

namespace zyr {

// Logs and prints "error: " and the message, then puts up the error screen. Returns if the error is not fatal and the
// player chooses to go on. While an error screen is up, a further error is ignored unless it is fatal.
void showerror(std::string_view message, bool isfatal = false);
// As showerror(), then ends the program with exit code 1.
[[noreturn]] void fatalerror(std::string_view message);
// The fatal error of a player that was started by an editor of another version.
[[noreturn]] void show_wrong_spawned_version_error();

// The fatal error of a player that has run out of memory. A reserve that was kept for this is given back first, so
// that the error can still be shown and the temporary files removed.
[[noreturn]] void out_of_memory();

// Cleans up and ends the program. During a fatal error the exit code is 1, whatever is asked for.
[[noreturn]] void exitprogram(bool needfade, int errorout);

namespace slots {
// Shows the error screen and waits for the player. Logging, nesting and the exit after a fatal error are seen to by
// the caller, so a handler that has no display to draw on just returns, as the default does.
extern void (*showerror)(std::string_view message, bool isfatal);
// The orderly shutdown; the process ends when it returns. The default closes the log after a clean run.
extern void (*exitprogram)(bool needfade, int errorout);
// Raises the fatal error that names both programs' versions.
extern void (*show_wrong_spawned_version_error)();
}  // namespace slots

}  // namespace zyr
