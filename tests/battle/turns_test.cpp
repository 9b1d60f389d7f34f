/*
 * Drives the clock of a battle by hand: meters, poison, stun, the queue of waiting attacks,
 * running away and chained attacks. `tick` repeats the steps of one frame in order, while
 * `queue_attack` and `strike` put work into `bat.atkq` for those steps to start, change or drop.
 * An attack that has started stays in `bat.atk.id` and stops the clock, so a test that wants time
 * to go on must set it back to NoAttack.
 */
#include "battle/turns.h"

#include "battle/attackqueue.h"
#include "battle/chains.h"
#include "battle/fight.h"
#include "battle/fleeing.h"
#include "state/controls.h"
#include "state/tags.h"

namespace zyr {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::Ge;
using testing::HasSubstr;
using testing::Le;

class BattleTime : public Fight {
protected:
    // Meters and delays move only while time can pass, but ready heroes are looked for on each
    // tick, even in a pause.
    void tick(int times = 1) {
        for (; times > 0; --times) {
            if (battle_time_can_pass(bat)) {
                battle_meters(bat);
                battle_check_delays(bat);
            }
            battle_check_for_hero_turns(bat);
        }
    }

    // Leaves hero 0 in the middle of choosing a target for an item, so a test can see whether an
    // interruption closes the turn and lets the item go.
    void aim_an_item() {
        bat.hero_turn = 0;
        bat.targ.mode = TargetMode::Manual;
        hero.attack = 1;
        hero.consume_item = 3;
    }

    BattleSprite& hero = bat.bslot[0];
};

// With a speed of 10 the meter needs 100 ticks to reach 1000, hence nobody after 99 and the hero
// after one more. The 50 ticks during an attack and the 50 with the menu open don't count, so the
// enemy has only 100 ticks behind it and stands at 500.
TEST_F(BattleTime, MetersFillBySpeedExceptDuringAnimationsAndPauses) {
    built.option(GameOption::PauseInAllBattleMenus);
    begin({0});
    bat.atk.id = 0;
    tick(50);
    bat.atk.id = NoAttack;
    tick(99);
    EXPECT_EQ(bat.hero_turn, Nobody);
    tick();
    EXPECT_EQ(bat.hero_turn, 0);
    tick(50);
    EXPECT_EQ(bat.bslot[Foe].ready_meter, 500);
}

// Poison and regeneration act on each 215th tick, even at speed 0. Their strength is the 10 points
// missing from the maximum, and the amount varies around it, which is why 20 rounds are played.
TEST_F(BattleTime, PoisonAndRegenerationActEvenWithoutSpeed) {
    begin({0}, 2);
    cur(0)[Stat::Spd] = cur(1)[Stat::Spd] = 0;
    cur(0)[Stat::Poison] = cur(1)[Stat::Regen] = StatusMaximum - 10;
    for (int round = 0; round < 20; ++round) {
        // Back to the middle each round, so that neither death nor the maximum of 100 HP cuts the
        // change short.
        cur(0)[Stat::Hp] = cur(1)[Stat::Hp] = 50;
        tick(214);
        EXPECT_EQ(hero.hp(), 50);
        tick();
        EXPECT_THAT(50 - hero.hp(), AllOf(Ge(8), Le(11)));
        EXPECT_THAT(bat.bslot[1].hp() - 50, AllOf(Ge(8), Le(12)));
    }
}

TEST_F(BattleTime, AStunLastsItsSecondsFreezesTheQueueAndClosesTheTurn) {
    begin({0});
    aim_an_item();
    queue_attack(bat, {.attack = 0, .attacker = 0, .t = {Foe}, .delay = 10});
    // The stun lasts as many seconds as the stat is below its maximum.
    cur(0)[Stat::Stun] -= 5;
    for (int second = 0; second < 5; ++second) {
        EXPECT_TRUE(hero.stat.has(Stat::Stun));
        EXPECT_EQ(bat.atkq[0].delay, 10);
        // Slightly more than a second, so that each step surely counts as one.
        screen.pass_time(1.01);
        tick(3);
    }
    // The fifth second ends the stun, and the three ticks after it take the delay from 10 to 7.
    // Had the queue run all along, the 12 ticks before would have used up the delay.
    EXPECT_EQ(bat.atkq[0].delay, 7);
    EXPECT_EQ(bat.targ.mode, TargetMode::None);
    EXPECT_EQ(hero.attack, 0);
    EXPECT_EQ(hero.consume_item, NoInventorySlot);
}

TEST_F(BattleTime, TheQueueGrowsAndStartsOneAttackATickInOrder) {
    begin({0});
    for (int attack = 0; attack < 17; ++attack) queue_attack(bat, {.attack = attack, .attacker = 0, .t = {Foe}});
    // The queue grows in larger steps than one entry: the 17th attack brings it to 32.
    EXPECT_EQ(bat.atkq.size(), 32);
    for (int attack = 0; attack < 17; ++attack) {
        tick();
        // Clearing the attack lets time pass again. Otherwise the next tick would start nothing.
        EXPECT_EQ(std::exchange(bat.atk.id, NoAttack), attack);
    }
}

// Shows three fates of an attack whose target dies. The one that may not be retargeted is dropped,
// the one with a single target moves on to the next enemy, and the one with two targets just loses
// the dead one.
TEST_F(BattleTime, AQueuedAttackWhoseTargetDiesIsRetargetedOrDroppedWithItsCosts) {
    begin({0, 0, 0}, 2);
    queue_attack(bat, default_attack(0), 0, {Foe}, {.dont_retarget = true});
    queue_attack(bat, default_attack(0), 1, {Foe});
    queue_attack(bat, default_attack(0), 1, {Foe, Foe + 2});
    hero.consume_lmp = 1;
    kill(Foe);
    EXPECT_FALSE(bat.atkq[0].used);
    EXPECT_EQ(hero.consume_lmp, 0);
    EXPECT_THAT(bat.atkq[1].t, ElementsAre(Foe + 1));
    EXPECT_THAT(bat.atkq[2].t, ElementsAre(Foe + 2));
}

// The enemy's hit drops the hero's waiting attack 0 but not attack 1, which is marked against it.
// It also closes the turn in which the hero is still aiming.
TEST_F(BattleTime, ACancellingAttackSparesWhatCannotBeCancelled) {
    built.attack(1, [](AttackData& attack) { attack.not_cancellable_by_attacks = true; });
    begin({0});
    // Loads the installed definition, which exists only after `begin`.
    queue_attack(bat, loadattackdata(0), 0, {Foe});
    queue_attack(bat, loadattackdata(1), 0, {Foe});
    aim_an_item();
    strike(Foe, 0, attack_with([](AttackData& attack) { attack.cancel_targets_attack = true; }));
    EXPECT_FALSE(bat.atkq[0].used);
    EXPECT_TRUE(bat.atkq[1].used);
    EXPECT_EQ(bat.hero_turn, Nobody);
    EXPECT_EQ(hero.consume_item, NoInventorySlot);
}

TEST_F(BattleTime, RunningIsRefusedSucceedsOrIsTooLate) {
    begin({0});
    state::carray[ControlSlot::Run] = KeyDown + 2;
    // Tries up to the given number of frames and is true as soon as one of them succeeds, so the
    // outcome doesn't depend on the exact frame.
    const auto escapes = [&](int frames) {
        while (frames > 0 && !battle_run_away(bat)) --frames;
        return frames > 0;
    };

    bat.bslot[Foe].unescapable = true;
    EXPECT_FALSE(escapes(1000));
    EXPECT_EQ(bat.alert_ticks, 10);

    bat.bslot[Foe].unescapable = false;
    // Once the victory has begun there is nothing left to run from, even if the enemy could be
    // escaped.
    bat.vic.state = VictoryStep::FoundItems;
    EXPECT_FALSE(escapes(1000));

    bat.vic.state = VictoryStep::None;
    aim_an_item();
    EXPECT_TRUE(escapes(1000));
    EXPECT_EQ(bat.targ.mode, TargetMode::None);
}

using Chains = Fight;

// Hero 0 has 25 of 100 HP and full MP, and tag 5 is on. Comparisons are strict: 25 is above 24 but
// not below 25, and 25 percent is below 26. Asking for tag 5 on and off at once fails. An unknown
// tag or stat number fails too and leaves a line in the log.
TEST_F(Chains, Conditions) {
    // The only spell list the commands open is list 2, so a spell counts as known there but not in
    // list 3 alone.
    state::bmenu[0] = {1, spell_list_entry(2)};
    state::spell[0][2][5] = state::spell[0][3][0] = 3;
    state::spell[0][3][1] = 2;
    begin({0});
    settag(5);
    cur(0)[Stat::Hp] = 25;

    const std::pair<AttackDataChain, bool> cases[] = {
        {{1, 0}, false},
        {{1, 100}, true},
        {{1, 100, ChainMode::Tags, 5, 0}, true},
        {{1, 100, ChainMode::Tags, 5, -5}, false},
        {{1, 100, ChainMode::Tags, -2048, 0}, false},
        {{1, 100, ChainMode::StatAbove, 0, 24}, true},
        {{1, 100, ChainMode::StatBelow, 0, 25}, false},
        {{1, 100, ChainMode::StatAbovePercent, 1, 99}, true},
        {{1, 100, ChainMode::StatBelowPercent, 0, 26}, true},
        {{1, 100, ChainMode::StatBelowPercent, 16, 26}, false},
        {{.atk_id = 1, .rate = 100, .must_know = true}, true},
        {{.atk_id = 2, .rate = 100, .must_know = true}, false},  // No command opens its list.
        {{.atk_id = 3, .rate = 100, .must_know = true}, true},
    };
    // The number printed on failure is the index of the case.
    for (const auto& test : cases) EXPECT_EQ(check_attack_chain(bat, test.first), test.second) << &test - cases;
    EXPECT_THAT(log_text(), AllOf(HasSubstr("chain: invalid tag check -2048 0"),
                                  HasSubstr("check_attack_chain() [<n%]: invalid stat number 16")));
}

// A chain can start at once only if it waits for no delay and keeps the targets. The first one
// ignores its delay of 9 and follows directly, the second has to wait, and the third aims at its
// user and is queued even without a delay.
TEST_F(Chains, FollowAtOnceOnlyWithTheSameTargetsAndNoDelay) {
    built.attack(1, [](AttackData& attack) { attack.attack_delay = 9; }).attack(2, [](AttackData& attack) {
        attack.attack_delay = 9;
        attack.targ_class = TargetClass::Self;
    });
    begin({0, 0});
    bat.anim_t = {Foe + 1};
    bat.anim_blocking_delay = true;
    const auto follows = [&](const AttackDataChain& chain) {
        EXPECT_TRUE(spawn_chained_attack(bat, chain, loadattackdata(0)));
        return bat.atk.id;
    };

    EXPECT_EQ(follows({.atk_id = 2, .rate = 100, .no_delay = true}), 1);
    EXPECT_EQ(follows({.atk_id = 2, .rate = 100, .nonblocking = true}), NoAttack);
    EXPECT_THAT(bat.atkq[0].t, ElementsAre(Foe + 1));
    // The waiting attack doesn't block its user, so the meter goes on. The third chain does block
    // and stops it.
    EXPECT_TRUE(ready_meter_may_grow(bat, 0));
    EXPECT_EQ(follows({.atk_id = 3, .rate = 100, .no_delay = true}), NoAttack);
    EXPECT_THAT(bat.atkq[1].t, ElementsAre(0));
    EXPECT_FALSE(ready_meter_may_grow(bat, 0));
}

// Four strikes are made: hit with and without the element, then miss with and without it. The
// element alone calls for attack 1, even on a miss. Attack 2 answers lost HP, so it comes only
// after the plain hit, and the last strike gets no answer.
TEST_F(Chains, AnElementalCounterBeatsAStatCounterEvenAfterAMiss) {
    built.attack(2).enemy(0, [](EnemyDef& enemy) {
        // Enough HP to live through all the strikes.
        enemy.stat[Stat::Hp] = 100;
        enemy.elem_counter_attack[1] = 2;
        enemy.stat_counter_attack[Stat::Hp] = 3;
    });
    begin({0});
    AttackData attack = default_attack(0);
    for (const AimMath aim : {AimMath::NeverMisses, AimMath::PercentMagic}) {
        attack.aim_math = aim;
        // Without magic the second aim can't hit.
        cur(0)[Stat::Mag] = 0;
        for (const bool elemental : {true, false}) {
            attack.elemental_damage[1] = elemental;
            strike(0, Foe, attack);
        }
    }
    EXPECT_THAT((std::vector{bat.atkq[0].attack, bat.atkq[1].attack, bat.atkq[2].attack, bat.atkq[3].attack}),
                ElementsAre(1, 2, 1, NoAttack));
    EXPECT_FALSE(bat.atkq[0].blocking);
}

}  // namespace
}  // namespace zyr
