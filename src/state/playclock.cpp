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
    const int units = state::gen[word] > 0 ? state::gen[word] / limit : 0;
    state::gen[word] -= units * limit;
    return units;
}

void count_one_second() {
    state::gen[Gen::PlaySeconds] += 1;
    state::gen[Gen::PlayMinutes] += carry(Gen::PlaySeconds, 60);
    state::gen[Gen::PlayHours] += carry(Gen::PlayMinutes, 60);
    const int new_days = carry(Gen::PlayHours, 24);
    int& days = state::gen[Gen::PlayDays];
    if (days < MostDays) days = std::min(days + new_days, MostDays);
}

struct UnitWord {
    TextSlot slot;
    std::string_view fallback;
};

std::string quantity(int count, UnitWord one, UnitWord several) {
    if (count < 1) return "";
    const UnitWord& unit = count == 1 ? one : several;
    return fmt::format("{} {} ", count, readglobalstring(unit.slot, unit.fallback));
}

}  // namespace

double game_seconds() {
    static double last_reading = 0;
    static int last_tick = 0;
    static double seconds = 0;

    const double reading = timer();
    const int tick = get_tickcount();
    const bool repeatable = autotestmode || recording_input() || replaying_input();
    seconds += repeatable ? (tick - last_tick) * (speedcontrol / 1000.0) : reading - last_reading;
    last_reading = reading;
    last_tick = tick;
    return seconds;
}

void playtimer() {
    static double last_counted = 0;

    const double now = game_seconds();
    if (now >= last_counted + 1 || last_counted - now > SecondsPerHour) {
        last_counted = std::floor(now);
        count_one_second();
    }
    if (autosnap > 0 && get_tickcount() % autosnap == 0) write_checkpoint();
}

std::string playtime(int days, int hours, int minutes) {
    return quantity(days, {TextSlot::Day, "day"}, {TextSlot::Days, "days"}) +
           quantity(hours, {TextSlot::Hour, "hour"}, {TextSlot::Hours, "hours"}) +
           quantity(minutes, {TextSlot::Minute, "minute"}, {TextSlot::Minutes, "minutes"});
}

}  // namespace zyr
