/*
 * Logs and prints an error, hands it to a replaceable handler that may show it, and ends the
 * process if it is fatal. The calls are tied together by error_in_progress: while it is set, a
 * further ignorable error is dropped and a further fatal one ends the process at once, without the
 * orderly shutdown.
 */
#include "foundation/errors.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/debuglog.h"

namespace zyr {

namespace slots {
void (*showerror)(std::string_view, bool) = [](std::string_view, bool) {};
void (*exitprogram)(bool, int) = [](bool /*needfade*/, int errorout) {
    if (errorout == EXIT_SUCCESS) end_debug();
};
void (*show_wrong_spawned_version_error)() = [] {};
}  // namespace slots

namespace {

enum class ErrorKind { None, Ignorable, Fatal };

// Enough for the error screen and the shutdown. It is only address space until it is used.
constexpr std::size_t ReserveBytes = 8 * 1024 * 1024;
std::unique_ptr<char[]> reserve = std::make_unique_for_overwrite<char[]>(ReserveBytes);

ErrorKind error_in_progress = ErrorKind::None;

struct ErrorScope {
    explicit ErrorScope(ErrorKind kind) { error_in_progress = kind; }
    ErrorScope(const ErrorScope&) = delete;
    ~ErrorScope() { error_in_progress = ErrorKind::None; }
};

void log_and_print(std::string_view message) {
    const std::string line = "error: " + std::string(message);
    debug(line);
    std::puts(line.c_str());
    std::fflush(stdout);
}

}  // namespace

void showerror(std::string_view message, bool isfatal) {
    if (isfatal) fatalerror(message);
    // Left before the logging, so an ignorable error raised by the handler itself is not logged
    // and cannot recurse.
    if (error_in_progress != ErrorKind::None) return;
    const ErrorScope scope(ErrorKind::Ignorable);
    log_and_print(message);
    slots::showerror(message, false);
}

void fatalerror(std::string_view message) {
    log_and_print(message);
    // The error screen or the shutdown has itself failed, so neither can be tried again.
    if (error_in_progress != ErrorKind::None) std::exit(EXIT_FAILURE);
    // std::exit() does not unwind the stack, so the kind is still Fatal when exitprogram() looks
    // at it.
    const ErrorScope scope(ErrorKind::Fatal);
    slots::showerror(message, true);
    exitprogram(false, EXIT_FAILURE);
}

void out_of_memory() {
    // Must come first: fatalerror() builds its line in a std::string, which may need heap memory.
    reserve.reset();
    fatalerror("The player has run out of memory.");
}

void show_wrong_spawned_version_error() {
    slots::show_wrong_spawned_version_error();
    fatalerror("This player's version differs from that of the editor that started it.");
}

void exitprogram(bool needfade, int errorout) {
    // A handler that calls exitprogram(false, 0) from a fatal error screen thus still ends with 1.
    if (error_in_progress == ErrorKind::Fatal) errorout = EXIT_FAILURE;
    slots::exitprogram(needfade, errorout);
    std::exit(errorout);
}

}  // namespace zyr
