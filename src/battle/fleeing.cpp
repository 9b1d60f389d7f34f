/*
 * Builds up the party's attempt to run in `flee` and turns it into a chance to escape. Each frame
 * battle_run_away() first lets the handler follow the run control, drain the ready meters and
 * roll. A roll that succeeds sets `away` to 1, and from then on `away` counts the frames in which
 * the living heroes are sent off, until it passes RunAwayFrames.
 */
#include "battle/fleeing.h"

#include <algorithm>

#include "battle/combatants.h"
#include "foundation/random.h"
#include "foundation/rounding.h"
#include "gamedata/general.h"
#include "state/controls.h"

namespace zyr {
namespace {

// Values of `flee`.
constexpr int FleeAfterEscape = 2;
constexpr int FleeWhenRefused = 4;
constexpr int FleeWhenRunning = 5;

constexpr int BaseEscapeDifficulty = 400;
constexpr int RefusalTicks = 10;
constexpr int RunOffSpeed = 6;

void stop_running(BattleState& bat) {
    bat.flee = 0;
    for (const int who : HeroSlots) bat.bslot[who].d = bat.bslot[who].walk = false;
}

void run_on_the_spot(BattleState& bat) {
    bat.targ.mode = TargetMode::None;  // There is no attack left to aim.
    for (const int who : HeroSlots) {
        BattleSprite& hero = bat.bslot[who];
        if (hero.hp() != 0) hero.d = true;
        hero.walk = true;
        if (hero.attack != 0) hero.drop_choice();
        hero.ready = false;
        // This is taken off in every frame of running, so a hero with speed 30 drops from 500 to
        // 440 and then to 380. The floor of 0 keeps a fast hero's meter from turning negative.
        const double drained = hero.ready_meter - 2.0 * hero.stat.cur[Stat::Spd];
        hero.ready_meter = std::max(truncate_to_int(drained), 0);
    }
}

// The speed of dead enemies counts too.
void roll_for_escape(BattleState& bat) {
    double difficulty = BaseEscapeDifficulty;
    for (const int who : EnemySlots) difficulty += bat.bslot[who].stat.cur[Stat::Spd];
    // With enemy speeds that add up to 100 the difficulty is 500, so a `flee` of 5 wins when the
    // fraction is below 0.01. Each further count adds as much again.
    if (random_fraction() * difficulty >= bat.flee) return;

    bat.away = 1;
    bat.flee = FleeAfterEscape;
    for (const int who : HeroSlots) bat.bslot[who].empty_ready_meter();
}

}  // namespace

bool battle_run_away(BattleState& bat) {
    battle_crappy_run_handler(bat);
    if (bat.away <= 0) return false;
    battle_animate_running_away(bat);
    return ++bat.away > RunAwayFrames;
}

void battle_crappy_run_handler(BattleState& bat) {
    // The key that turns the pages of the victory is also the one that runs. And once the last enemy has fallen the
    // battle is won, even while that enemy still dissolves.
    if (bat.in_victory() || bat.death_mode == DeathMode::EnemiesGone) {
        if (bat.flee > 0) stop_running(bat);
        return;
    }

    if (pressed(ControlSlot::Run) && !option(GameOption::CancelDoesNotFlee)) ++bat.flee;
    if (bat.flee > 0 && bat.flee < FleeWhenRefused && !held(ControlSlot::Run)) stop_running(bat);
    if (bat.flee == FleeWhenRefused && escape_refused(bat)) bat.flee = 0;
    if (bat.flee < FleeWhenRunning) return;

    run_on_the_spot(bat);
    // Letting go puts `flee` back to 0 before the roll, which a product of 0 or more can't get
    // below, so there is no escape in that frame.
    if (!held(ControlSlot::Run)) stop_running(bat);
    roll_for_escape(bat);
}

void battle_animate_running_away(BattleState& bat) {
    for (const int who : HeroSlots) {
        BattleSprite& hero = bat.bslot[who];
        if (!visibleandalive(hero)) continue;
        hero.xmov = RunAwayFrames;
        hero.xspeed = RunOffSpeed;
        hero.walk = true;
        hero.d = true;
    }
}

bool checknorunbit(const BattleState& bat) {
    for (const int who : EnemySlots) {
        // An enemy that is dead or out of sight no longer holds the party back.
        if (visibleandalive(bat.bslot[who]) && bat.bslot[who].unescapable) return true;
    }
    return false;
}

bool escape_refused(BattleState& bat) {
    if (!checknorunbit(bat)) return false;
    bat.alert = bat.cannot_run_caption;
    bat.alert_ticks = RefusalTicks;
    return true;
}

}  // namespace zyr
