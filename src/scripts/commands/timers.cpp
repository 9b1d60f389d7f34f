// Commands for the plot timers and the system's clocks.

#include "foundation/datetime.h"
#include "foundation/rounding.h"
#include "foundation/textformat.h"
#include "graphics/clock.h"
#include "scripts/commands/library.h"
#include "scripts/scriptchecks.h"
#include "state/scriptvalues.h"

namespace zyr {
namespace {

// These handlers set, stop, read, pause and resize the plot timers in state::timers, and read the
// system's clocks. A timer's speed also tells its state: 0 is stopped, and an expired timer keeps
// its old speed as -speed - 1. Pausing is a separate flag, so it loses neither speed nor count. In
// settimer, -1 leaves a setting as it is.
constexpr int Unchanged = -1;
constexpr int DefaultTimerSpeed = 18;  // About a second.
constexpr int MaxTimerCount = 100'000;

// The pointer leads into a vector that set_timer_count may reallocate, so it must not be kept
// beyond the command.
PlotTimer* valid_timer(int id) {
    return bound_arg(id, 0, static_cast<int>(state::timers.size()) - 1, "timer ID") ? &state::timers[id] : nullptr;
}

void set_timer_speed(PlotTimer& timer, int speed) {
    if (speed >= 0) {
        timer.speed = speed;
    } else if (speed == Unchanged && timer.speed == 0) {
        // A stopped timer has no earlier speed to go back to, so it gets the default.
        timer.speed = DefaultTimerSpeed;
    } else if (timer.speed < -1) {
        // An expired speed of -19 becomes 18 again.
        timer.speed = -timer.speed - 1;  // It had expired, and starts again as fast as before.
    }
}

void settimer(Args args) {
    PlotTimer* timer = valid_timer(args[0]);
    if (!timer) return;
    const int count = args[1];
    const int trigger = args[3];
    const int string = args[4];
    const int flags = args[5];

    // A negative count leaves both count and ticks alone, so the countdown goes on from where it
    // was.
    if (count >= 0) {
        timer->count = count;
        timer->ticks = 0;
    }
    set_timer_speed(*timer, args[2]);
    if (trigger != Unchanged) timer->trigger = trigger;
    if (flags != Unchanged) timer->flags = flags;
    // Stored one higher, so that 0 can mean no string: string 4 is kept as 5 and read back as
    // index 4.
    if (string != Unchanged && valid_plotstr(string)) timer->st = string + 1;
    // Comes after the count is set, so the string shows the new time at once.
    if (timer->st > 0) state::plotstr[timer->st - 1].s = seconds2str(timer->count);
}

void stoptimer(Args args) {
    if (PlotTimer* timer = valid_timer(args[0])) timer->speed = 0;
}

void readtimer(Args args) {
    if (const PlotTimer* timer = valid_timer(args[0])) state::scriptret = timer->count;
}

template <bool Paused>
void pause_timers(Args) {
    for (PlotTimer& timer : state::timers) timer.pause = Paused;
}

void set_timer_count(Args args) {
    if (!bound_arg(args[0], 0, MaxTimerCount, "number of timers", ErrorLevel::BadOperation)) return;
    state::timers.resize(args[0]);
    // One timer is kept even for a count of 0, and it starts afresh because resize has just
    // dropped them all.
    if (state::timers.empty()) state::timers.emplace_back();
}

template <int DateTime::*Field>
void read_system_clock(Args) {
    state::scriptret = local_time().*Field;
}

// It wraps around every 49.7 days, so differences stay right.
void milliseconds(Args) {
    // Rounding goes through 64 bits because the milliseconds can outgrow an int. The cast then
    // keeps the low 32 bits, so 2147483648 comes out as -2147483648.
    state::scriptret = static_cast<int>(round_to_int<std::int64_t>(timer() * 1000));
}

constexpr Command TimerCommands[] = {
    {CommandId::SetTimer, settimer},
    {CommandId::StopTimer, stoptimer},
    {CommandId::ReadTimer, readtimer},
    {CommandId::SuspendTimers, pause_timers<true>},
    {CommandId::ResumeTimers, pause_timers<false>},
    {CommandId::SetTimerCount, set_timer_count},

    {CommandId::SystemYear, read_system_clock<&DateTime::year>},
    {CommandId::SystemMonth, read_system_clock<&DateTime::month>},
    {CommandId::SystemDay, read_system_clock<&DateTime::day>},
    {CommandId::SystemHour, read_system_clock<&DateTime::hour>},
    {CommandId::SystemMinute, read_system_clock<&DateTime::minute>},
    {CommandId::SystemSecond, read_system_clock<&DateTime::second>},
    {CommandId::Milliseconds, milliseconds},
};

}  // namespace

std::span<const Command> timer_commands() {
    return TimerCommands;
}

}  // namespace zyr
