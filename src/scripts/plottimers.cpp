/*
 * Counts the plot timers down a frame at a time and acts on those that run out, by ending the game
 * or starting a script. dotimer() passes over timers that are paused, stopped or not meant for the
 * level, and tick() advances the rest. An expired timer is marked by a negative speed, which
 * dotimerbattle() looks for.
 */
#include "scripts/plottimers.h"

#include <algorithm>

#include "foundation/enumarray.h"
#include "foundation/textformat.h"
#include "scripts/runscript.h"
#include "state/requests.h"

namespace zyr {
namespace {

// True when the timer has just expired.
bool tick(PlotTimer& timer) {
    std::string* shown = has_index(state::plotstr, timer.st - 1) ? &state::plotstr[timer.st - 1].s : nullptr;
    if (shown && shown->empty()) *shown = seconds2str(timer.count);
    if (++timer.ticks < timer.speed) return false;

    timer.ticks = 0;
    if (--timer.count >= 0) {
        if (shown) *shown = seconds2str(timer.count);
        return false;
    }
    // A negative speed keeps dotimer() from ticking the timer again. With count 3 and speed 18
    // this is reached on the 72nd frame, four rounds of 18, and leaves -19.
    timer.speed = -timer.speed - 1;
    return true;
}

}  // namespace

void dotimer(TimerLevel level) {
    for (int number = 0; number < std::ssize(state::timers); ++number) {
        PlotTimer& timer = state::timers[number];
        if (timer.pause || timer.speed <= 0 || should_skip_this_timer(level, timer) || !tick(timer)) continue;
        if (timer.trigger == PlotTimer::GameOverTrigger) {
            state::fatal = true;
            state::abortg = Abort::Quit;
            return;
        }
        if (timer.trigger > 0) start_script(timer.trigger, triggers::Timer, {number});
    }
}

bool should_skip_this_timer(TimerLevel level, const PlotTimer& timer) {
    if (level == TimerLevel::Map) return false;
    return (timer.flags & (level == TimerLevel::Battle ? PlotTimer::RunsInBattle : PlotTimer::RunsInMenus)) == 0;
}

bool dotimerbattle() {
    dotimer(TimerLevel::Battle);
    return std::ranges::any_of(state::timers, [](const PlotTimer& timer) {
        return timer.speed < 0 && (timer.flags & PlotTimer::EndsBattle) != 0;
    });
}

}  // namespace zyr
