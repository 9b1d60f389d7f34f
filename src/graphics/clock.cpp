/*
 * Sends timer() and sleep_ms() through one replaceable pair of functions, at first the steady
 * clock and a real sleep.
 */
#include "graphics/clock.h"

#include <chrono>
#include <thread>
#include <utility>

namespace zyr {
namespace {

double steady_now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void real_sleep(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

Clock current_clock{steady_now, real_sleep};

}  // namespace

double timer() {
    return current_clock.now();
}

void sleep_ms(int milliseconds) {
    current_clock.sleep(milliseconds);
}

Clock replace_clock(Clock replacement) {
    // Both functions change together, and the caller can pass the old pair back to restore it.
    return std::exchange(current_clock, replacement);
}

}  // namespace zyr
