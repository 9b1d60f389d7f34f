/*
 * Sends misuse messages to one replaceable reporter at one of two levels, and null pointer
 * messages straight to the debug log.
 */
#include "ui/slices/reports.h"

#include "foundation/debuglog.h"

namespace zyr {
namespace {

constexpr int RefusalLevel = 5;
constexpr int BrokenStateLevel = 7;

}  // namespace

void (*slots::reporterr)(std::string_view, int) = [](std::string_view message, int) { debug(message); };

void report_refusal(std::string_view message) {
    slots::reporterr(message, RefusalLevel);
}

void report_broken_state(std::string_view message) {
    slots::reporterr(message, BrokenStateLevel);
}

void report_wrong_type(const Slice& slice, std::string_view used_as) {
    report_refusal(
        fmt::format("Attempt to use {} slice {} as {}", slicetypename(&slice), slice_address(&slice), used_as));
}

// Does not go through slots::reporterr, so a replaced reporter never hears of null slices.
void log_null_pointer(const char* message) {
    debug(message);
}

}  // namespace zyr
