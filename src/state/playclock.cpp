/*
 * Turns clock readings or tick counts into game seconds, and those into the play time kept in the
 * general game data. Each reading adds its distance from the last one to a running total, so
 * callers share one set of readings. The frame call compares that total with the second it counted
 * last, and carries full seconds up through minutes and hours to days.
 */
#include "state/playclock.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "gamedata/general.h"
#include "gamedata/globaltext.h"
#include "graphics/clock.h"
#include "graphics/input/replay.h"
#include "graphics/pacing.h"
#include "state/checkpoint.h"
#include "state/runsettings.h"

namespace zyr {
namespace {

constexpr int MostDays = 32767;
constexpr double SecondsPerHour = 3600;

// Takes the whole units of `limit` out of a word, and returns how many there were.
int carry(Gen word, int limit) {
    // A word at or below zero carries nothing and is left alone. With a limit of 60, 125 returns 2
    // and leaves 5.
    const int units = state::gen[word] > 0 ? state::gen[word] / limit : 0;
    state::gen[word] -= units * limit;
    return units;
}

void count_one_second() {
    state::gen[Gen::PlaySeconds] += 1;
    // Goes from the smallest unit up, so that one second can turn 23:59:59 into a new day within a
    // single call.
    state::gen[Gen::PlayMinutes] += carry(Gen::PlaySeconds, 60);
    state::gen[Gen::PlayHours] += carry(Gen::PlayMinutes, 60);
    const int new_days = carry(Gen::PlayHours, 24);
    int& days = state::gen[Gen::PlayDays];
    // Days stop at the limit, and a count already above it is not pulled down.
    if (days < MostDays) days = std::min(days + new_days, MostDays);
}

struct UnitWord {
    TextSlot slot;
    std::string_view fallback;
};

std::string quantity(int count, UnitWord one, UnitWord several) {
    // A zero or negative part vanishes together with its blank, so playtime() can simply join the
    // three.
    if (count < 1) return "";
    const UnitWord& unit = count == 1 ? one : several;
    return fmt::format("{} {} ", count, readglobalstring(unit.slot, unit.fallback));
}

// What the clock last read, so that each call counts only what has passed since. A new game starts afresh.
struct ClockReadings {
    double reading = 0;
    int tick = 0;
    double seconds = 0;
    double counted = 0;  // The game second that play time counted last.
};
ClockReadings last;

}  // namespace

double game_seconds() {
    const double reading = timer();
    const int tick = get_tickcount();
    const bool repeatable = autotestmode || recording_input() || replaying_input();
    // Ticks times the frame length in milliseconds, over 1000, gives seconds that do not depend on
    // how fast the machine ran.
    last.seconds += repeatable ? (tick - last.tick) * (speedcontrol / 1000.0) : reading - last.reading;
    last.reading = reading;
    last.tick = tick;
    return last.seconds;
}

void restart_play_clock() {
    // The members not named here become 0, so both the total and the second counted last start
    // again from nothing.
    last = {.reading = timer(), .tick = get_tickcount()};
}

void reset_play_clock() {
    last = {};
}

void playtimer() {
    const double now = game_seconds();
    // A long gap counts once: if 10 was counted last and it is now 13.4, one second is added and
    // 13 is noted. The second test picks the count up again when the total has fallen more than an
    // hour behind, which would otherwise stall it.
    if (now >= last.counted + 1 || last.counted - now > SecondsPerHour) {
        last.counted = std::floor(now);
        count_one_second();
    }
    // The test for a positive interval also keeps the remainder from dividing by zero.
    if (autosnap > 0 && get_tickcount() % autosnap == 0) write_checkpoint();
}

std::string playtime(int days, int hours, int minutes) {
    return quantity(days, {TextSlot::Day, "day"}, {TextSlot::Days, "days"}) +
           quantity(hours, {TextSlot::Hour, "hour"}, {TextSlot::Hours, "hours"}) +
           quantity(minutes, {TextSlot::Minute, "minute"}, {TextSlot::Minutes, "minutes"});
}

}  // namespace zyr
