/*
 * Advances the battle's clock by one tick and hands out turns. battle_meters lets poison and
 * regeneration act, fills the ready meters, wears off stun and mute and counts down queued
 * attacks. A full meter sets `ready`, which the turn checks look for when they put a slot into
 * `hero_turn` or `enemy_turn`. battle_meters does not ask battle_time_can_pass itself, so that
 * check is up to its caller.
 */
#include "battle/turns.h"

#include <algorithm>

#include "battle/attackqueue.h"
#include "battle/combatants.h"
#include "battle/damage.h"
#include "battle/deaths.h"
#include "foundation/random.h"
#include "foundation/util.h"
#include "gamedata/general.h"
#include "state/playclock.h"

namespace zyr {
namespace {

// A status acts when its counter reaches this. Speed 100 takes 15 ticks, the slowest counted speed
// of 7 takes 215, and 1500 or more acts on each tick.
constexpr int StatusPeriod = 1500;
constexpr int SlowestStatusSpeed = 7;
constexpr int StatusSpreadPercent = 20;
constexpr double SecondsPerRecovery = 1;

// With no enemy to aim at, time goes on whatever is open.
bool paused_by_menu(const BattleState& bat) {
    if (targenemycount(bat) == 0) return false;
    // The first option pauses only below the command menu, the second for as long as a hero has
    // the turn.
    return (bat.menu_mode != BattleMenuMode::Commands && option(GameOption::PauseInBattleSubmenus)) ||
           (bat.hero_turn != Nobody && option(GameOption::PauseInAllBattleMenus));
}

// For poison and regeneration, each with its own counter.
void tick_status(BattleState& bat, int who, Stat status, int& repeat) {
    BattleSprite& combatant = bat.bslot[who];
    if (!combatant.stat.has(status)) return;
    repeat += std::clamp(combatant.stat.cur[Stat::Spd], SlowestStatusSpeed, StatusPeriod);
    if (repeat < StatusPeriod) return;

    // What went beyond the period is dropped, not carried over: at speed 400 the fourth tick
    // reaches 1600, and counting starts again from 0.
    repeat = 0;
    // A status is as strong as its value lies below its maximum: 80 out of 100 makes 20.
    // Regeneration passes it on negated, as healing.
    const int strength = combatant.stat.max[status] - combatant.stat.cur[status];
    quickinflict(range(status == Stat::Regen ? -strength : strength, StatusSpreadPercent), combatant);
    triggerfade(bat, who);
    fulldeathcheck(bat, NoAttack);
}

void fill_ready_meter(BattleState& bat, int who) {
    if (!ready_meter_may_grow(bat, who)) return;
    BattleSprite& combatant = bat.bslot[who];
    // Adding no more than what is missing makes the meter stop exactly at full, which the equality
    // test below relies on.
    combatant.ready_meter += std::min(combatant.stat.cur[Stat::Spd], FullReadyMeter - combatant.ready_meter);
    // While `wait_frames` runs, a full meter stays full without making its owner ready. Later
    // ticks add 0 and test again.
    if (combatant.ready_meter == FullReadyMeter && bat.wait_frames == 0) combatant.ready = true;
}

// Goes by game time rather than ticks: one point comes back whenever more than a second has passed
// since the last step.
void recover_from_stun_and_mute(BattleState& bat) {
    const double now = game_seconds();
    if (now - bat.laststun <= SecondsPerRecovery) return;
    bat.laststun = now;

    for (const int who : CombatantSlots) {
        BattleStats& stats = bat.bslot[who].stat;
        for (const Stat status : {Stat::Mute, Stat::Stun}) {
            stats.cur[status] = stats.has(status) ? stats.cur[status] + 1 : stats.max[status];
        }
        // Tested after the step above, so a stun that has just worn off costs no turn.
        if (stats.has(Stat::Stun)) {
            bat.bslot[who].ready = false;
            lose_turn(bat, who);
        }
    }
}

void count_down_delays(BattleState& bat) {
    for (AttackQueueSlot& entry : bat.atkq) {
        // The queued attacks of a stunned combatant keep their delay until the stun is over.
        if (entry.used && !bat.bslot[entry.attacker].stat.has(Stat::Stun)) entry.delay = std::max(entry.delay - 1, 0);
    }
}

bool can_take_turn(const BattleState& bat, int who) {
    return bat.bslot[who].ready && bat.bslot[who].hp() > 0 && bat.death_mode == DeathMode::Fighting;
}

int slot_after(int who, SlotRange side, int steps) {
    return loopvar(who, side.first, side.last, steps);
}

// Asks each slot of the side once, wrapping round at the end, and stops at the first that takes
// the turn. Starting at the third of four, the order is third, fourth, first, second.
void offer_turn(BattleState& bat, SlotRange side, int start, bool (*takes_turn)(BattleState&, int)) {
    for (int steps = 0; steps < side.size(); ++steps) {
        if (takes_turn(bat, slot_after(start, side, steps))) return;
    }
}

}  // namespace

bool battle_time_can_pass(const BattleState& bat) {
    if (bat.atk.id != NoAttack || bat.in_victory()) return false;
    return bat.caption_time <= 0 || !option(GameOption::PauseDuringCaptions);
}

void battle_meters(BattleState& bat) {
    if (bat.away > 0 || paused_by_menu(bat)) return;
    for (const int who : CombatantSlots) {
        tick_status(bat, who, Stat::Poison, bat.bslot[who].poison_repeat);
        tick_status(bat, who, Stat::Regen, bat.bslot[who].regen_repeat);
        fill_ready_meter(bat, who);
    }
    recover_from_stun_and_mute(bat);
    count_down_delays(bat);
}

bool ready_meter_may_grow(const BattleState& bat, int who) {
    const BattleSprite& combatant = bat.bslot[who];
    if (combatant.attack != 0 || combatant.dissolve != 0 || combatant.ready) return false;
    return !combatant.stat.has(Stat::Stun) && !blocked_by_attack(bat, who);
}

void battle_check_for_hero_turns(BattleState& bat) {
    // Moves on at each call, even when no turn can be given, so that the same slot is not favoured
    // whenever several are ready.
    bat.next_hero = slot_after(bat.next_hero, HeroSlots, 1);
    if (bat.hero_turn != Nobody) return;
    if (bat.atk.id != NoAttack && option(GameOption::NoHeroTurnsDuringAttacks)) return;
    offer_turn(bat, HeroSlots, bat.next_hero, battle_check_a_hero_turn);
}

void battle_check_for_enemy_turns(BattleState& bat) {
    bat.next_enemy = slot_after(bat.next_enemy, EnemySlots, 1);
    if (bat.enemy_turn == Nobody) offer_turn(bat, EnemySlots, bat.next_enemy, battle_check_an_enemy_turn);
}

bool battle_check_a_hero_turn(BattleState& bat, int who) {
    if (!can_take_turn(bat, who)) return false;
    bat.hero_turn = who;
    bat.pt = 0;
    bat.menu_mode = BattleMenuMode::Commands;
    return true;
}

bool battle_check_an_enemy_turn(BattleState& bat, int who) {
    if (!can_take_turn(bat, who)) return false;
    bat.enemy_turn = who;
    return true;
}

}  // namespace zyr
