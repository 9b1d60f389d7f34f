/*
 * Paces a loop against timer() with two absolute deadlines kept in file-level state. setwait()
 * moves them on and marks the wait as set; dowait() then sleeps in short slices, serves the back
 * end between them and clears the mark. With speed control off, deadlines and sleeping are skipped
 * but ticks still count.
 */
#include "graphics/pacing.h"

#include <utility>

#include "foundation/debuglog.h"
#include "foundation/rounding.h"
#include "foundation/util.h"
#include "graphics/backends/procptrs.h"
#include "graphics/clock.h"

namespace zyr {
namespace {

constexpr double ShortestFrameSeconds = 0.017;
constexpr double LongestFrameDivisor = 667;  // Turns milliseconds into one and a half times as long, in seconds.

// Short sleeps keep the window's events flowing, and meet the deadline closely.
constexpr int ShortestSleepMs = 1;
constexpr int LongestSleepMs = 5;

double waittime = 0;
double flagtime = 0;
bool waitset = false;
int tickcount = 0;
bool use_speed_control = true;

// At now = 10.0 with 55 ms, a previous deadline of 9.99 gives 10.045, while one of 9.5 gives
// 9.555, which is raised to 10.017.
double next_deadline(double previous, int milliseconds, double now) {
    return bound(previous + milliseconds / 1000.0, now + ShortestFrameSeconds,
                 now + milliseconds / LongestFrameDivisor);
}

}  // namespace

void setwait(int milliseconds, int flag_milliseconds) {
    if (!use_speed_control) return;
    const double now = timer();
    waittime = next_deadline(waittime, milliseconds, now);
    if (now > flagtime)
        flagtime = next_deadline(flagtime, flag_milliseconds == 0 ? milliseconds : flag_milliseconds, now);
    waitset = true;
}

bool dowait() {
    ++tickcount;
    if (!use_speed_control) return true;

    while (timer() <= waittime) {
        // With 12.4 ms left this sleeps 5; with 0.3 ms left, which rounds to 0, it still sleeps 1.
        sleep_ms(bound(round_to_int((waittime - timer()) * 1000), ShortestSleepMs, LongestSleepMs));
        backend.io_waitprocessing();
    }
    if (!std::exchange(waitset, false)) debug("dowait called without setwait");
    return timer() >= flagtime;
}

void enable_speed_control(bool enabled) {
    use_speed_control = enabled;
}

int get_tickcount() {
    return tickcount;
}

void reset_pacing() {
    waittime = flagtime = 0;
    waitset = false;
    tickcount = 0;
    use_speed_control = true;
}

}  // namespace zyr
