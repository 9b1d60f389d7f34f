// Reporting what goes wrong in a script: always to the log, and above the game's suppression level on screen too.
#pragma once

#include <string_view>

namespace zyr {

enum class ErrorLevel {
    Diagnostic = 1,
    Warning = 2,
    Suspicious = 3,
    Bound = 4,         // An argument is out of range.
    BadOperation = 5,  // What was asked cannot be done.
    Corrupt = 6,       // The script's data is damaged or unsupported.
    Impossible = 7,    // A fault of the engine.
};

namespace state {

inline bool insideinterpreter = false;

}  // namespace state

// Returns when the player has left the error screen, if that is shown.
void scripterr(std::string_view message, ErrorLevel level);

// The same, behind the name of the running command and ": ", if a command is running.
void command_error(std::string_view message, ErrorLevel level);

// For code that also runs outside scripts: a command_error inside the interpreter, and otherwise a line in the log.
void reporterr(std::string_view message, ErrorLevel level);

// Shows every error again, as at the start of the program: no level and no place is suppressed, and no error screen
// counts as open.
void forget_error_suppression();

}  // namespace zyr
