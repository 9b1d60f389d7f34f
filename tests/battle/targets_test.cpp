/*
 * Checks who can be aimed at, which target an automatic choice prefers, how the player's cursor
 * moves and which attack an enemy picks. Heroes hold the slots below `Foe` and enemies those from
 * it on, which the expected numbers show as 0 to 3 and 4 upwards. The helpers set the fields of
 * `bat` that a running battle would have set and then call the real step once, so the state left
 * by one call is the start of the next.
 */
#include "battle/targets.h"

#include "battle/enemyai.h"
#include "battle/fight.h"
#include "battle/targetcursor.h"
#include "state/controls.h"

namespace zyr {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Targets : public Fight {
protected:
    void place(int who, XYPair spot) {
        bat.bslot[who].x = spot.x;
        bat.bslot[who].y = spot.y;
    }

    // A sprite stores its attack as the number plus one. Setup mode makes the first call work out
    // the possible targets, so the cursor is ready for `press` when this returns.
    void choose_attack(int id) {
        bat.hero_turn = 0;
        bat.bslot[0].attack = id + 1;
        bat.targ.mode = TargetMode::Setup;
        battle_targetting(bat);
    }

    // Returns where the pointer is afterwards.
    int press(ControlSlot control) {
        state::carray[control] = KeyDown + 2;
        battle_targetting(bat);
        // Without this the control would still count as down in the next call.
        clear_controls();
        return bat.targ.pointer;
    }

    // Takes the attack back out of the queue after reading it, so the next choice lands in entry 0
    // again. An enemy that chose nothing gives NoAttack.
    int enemy_chooses() {
        bat.enemy_turn = Foe;
        bat.bslot[Foe].ready = true;
        enemy_ai(bat);
        return std::exchange(bat.atkq[0], {}).attack;
    }
};

// Builds up a history first: hero 0 is hit by 5 and then by 4, so 4 is its last harmer and both
// are on its list. It then stores hero 2 as a target, who dies afterwards. Nobody has hit an enemy
// or healed anyone, which explains the empty lists.
TEST_F(Targets, Classes) {
    begin({0, 0, 0}, 3);
    // Hides enemy 6 from the heroes only. The enemies' own lists still contain it.
    bat.bslot[6].hero_untargetable = true;
    strike(5, 0, default_attack(0));
    strike(4, 0, default_attack(0));
    strike(0, 2, {.targ_class = TargetClass::AllyIncludingDead, .damage_math = DamageMath::None, .store_targ = true});
    kill(2);

    struct Case {
        TargetClass target_class;
        TargetList of_hero;
        TargetList of_enemy;
    };
    const Case cases[] = {
        {TargetClass::Foe, {4, 5}, {0, 1}},
        {TargetClass::Ally, {0, 1}, {4, 5, 6}},
        {TargetClass::Self, {0}, {4}},
        {TargetClass::Anyone, {0, 1, 4, 5}, {0, 1, 4, 5, 6}},
        {TargetClass::AllyIncludingDead, {0, 1, 2}, {4, 5, 6}},
        {TargetClass::AllyNotSelf, {1}, {5, 6}},
        {TargetClass::LastHarmer, {4}, {}},
        {TargetClass::AllHarmers, {4, 5}, {}},
        {TargetClass::PreviousTargets, {}, {0}},
        {TargetClass::StoredTargets, {2}, {}},
        {TargetClass::DeadAlly, {2}, {}},
        {TargetClass::LastHealer, {}, {}},
    };
    for (const Case& test : cases) {
        // A spread attack returns every candidate, where a single target would show only one of
        // them.
        const AttackData attack{.targ_class = test.target_class, .targ_set = TargetSet::Spread};
        EXPECT_EQ(autotarget(bat, 0, attack), test.of_hero) << to_int(test.target_class);
        EXPECT_EQ(autotarget(bat, Foe, attack), test.of_enemy) << to_int(test.target_class);
    }
}

TEST_F(Targets, Preferences) {
    begin({0, 0, 0, 0});
    // As percentages, slots 5, 6 and 7 have 100, 30 and 50. Slot 4 has a maximum of 0, which must
    // neither divide by zero nor win either percentage case.
    const int hp[][2] = {{9, 0}, {2, 2}, {30, 100}, {40, 80}};
    for (int slot = 0; slot < 4; ++slot) {
        cur(Foe + slot)[Stat::Hp] = hp[slot][0];
        bat.bslot[Foe + slot].stat.max[Stat::Hp] = hp[slot][1];
        // Slots 4 to 7 get x = 0, 50, 100 and 0. Slots 4 and 7 are therefore equally far away, and
        // the lower one wins.
        place(Foe + slot, {slot % 3 * 50, 80});
    }
    const std::pair<TargetPreference, int> cases[] = {
        {TargetPreference::Default, 4},
        {TargetPreference::Closest, 6},
        {TargetPreference::Farthest, 4},
        {TargetPreference::LowestStat, 5},
        {TargetPreference::HighestStat, 7},
        {TargetPreference::LowestStatPercent, 6},
        {TargetPreference::HighestStatPercent, 5},
    };
    for (const auto& [preference, target] : cases) {
        EXPECT_THAT(autotarget(bat, 0, {.prefer_targ = preference}), ElementsAre(target)) << to_int(preference);
    }
    // There is no stat 999, so the preference is dropped and the first candidate is taken.
    EXPECT_THAT(autotarget(bat, 0, {.prefer_targ = TargetPreference::HighestStat, .prefer_targ_stat = 999}),
                ElementsAre(4));
}

TEST_F(Targets, TheCursorStepsThroughStacksThenTheConeThenSpreads) {
    built.attack(0, [](AttackData& attack) { attack.targ_set = TargetSet::OptionalSpread; });
    begin({0, 0, 0, 0, 0});
    // Three enemies on one spot have no direction between them, so the cursor goes through them by
    // number before it looks further. It skips 5, which can't be aimed at.
    for (const int who : {4, 5, 6}) place(who, {0, 0});
    bat.bslot[5].hero_untargetable = true;
    place(7, {10, 90});
    place(8, {60, 20});

    choose_attack(0);
    EXPECT_EQ(press(ControlSlot::Right), 6);
    EXPECT_EQ(press(ControlSlot::Right), 8);  // Slot 7 is nearer, but off to the side.
    EXPECT_EQ(press(ControlSlot::Down), 7);
    EXPECT_EQ(press(ControlSlot::Right), 8);  // Outside the cone, but there is nobody else.
    // Nobody is left to the right of slot 8, so the selection spreads to all four possible
    // targets. The opposite direction folds it back.
    press(ControlSlot::Right);
    EXPECT_EQ(bat.targ.selected.count(), 4);
    EXPECT_EQ(press(ControlSlot::Left), 8);
    EXPECT_TRUE(bat.targ.selected.none());

    // The target under the cursor dies before the choice is confirmed, so the pointer has to move
    // to a living enemy first.
    kill(8);
    EXPECT_EQ(press(ControlSlot::Use), 4);
    EXPECT_THAT(bat.atkq[0].t, ElementsAre(4));
    EXPECT_EQ(bat.hero_turn, Nobody);
}

// No hero is dead, so the attack has no candidate. The choice is called off and the chosen item is
// let go, but the hero keeps the turn.
TEST_F(Targets, AChoiceWithNobodyToAimAtCostsNothing) {
    built.attack(1, [](AttackData& attack) { attack.targ_class = TargetClass::DeadAlly; });
    begin({0});
    bat.bslot[0].consume_item = 2;
    choose_attack(1);
    EXPECT_EQ(bat.targ.mode, TargetMode::None);
    EXPECT_EQ(bat.hero_turn, 0);
    EXPECT_EQ(bat.bslot[0].consume_item, NoInventorySlot);
    EXPECT_THAT(autotarget(bat, 0, 1), IsEmpty());
}

TEST_F(Targets, AnEnemyPicksItsListByItsPlight) {
    built.word(Gen::EnemyDesperateHpPercent, 50)
        .attack(2, [](AttackData& attack) { attack.mp_cost = 5; })
        .enemy(1, [](EnemyDef& enemy) { enemy.ignore_for_alone = true; })
        .enemy(0, [](EnemyDef& enemy) {
            // Entries are attack numbers plus one and 0 is an empty entry, so this list holds only
            // attack 1 and the next one only attack 2.
            enemy.desperation_ai = {0, 2};
            enemy.alone_ai = {3};
        });
    begin({0, 0, 1});
    EXPECT_EQ(enemy_chooses(), 0);
    // 4 of 10 HP is 40 percent, below the 50 set above.
    cur(Foe)[Stat::Hp] = 4;
    EXPECT_EQ(enemy_chooses(), 1);

    // Only enemy 1 is left beside it, and that one is marked as not counting as company.
    kill(Foe + 1);
    EXPECT_EQ(enemy_chooses(), 0);  // It cannot pay for its lone attack, and 4 of 10 HP is above a fifth.
    cur(Foe)[Stat::Mp] = 5;
    EXPECT_EQ(enemy_chooses(), 2);

    bat.bslot[Foe].enemy = {};
    EXPECT_EQ(enemy_chooses(), NoAttack);
    // With no list at all the enemy doesn't use up its turn.
    EXPECT_TRUE(bat.bslot[Foe].ready);
}

TEST_F(Targets, AnIdiotWastesTurnsOnWhatItCannotPayFor) {
    built.attack(1, [](AttackData& attack) { attack.mp_cost = 5; }).enemy(0, [](EnemyDef& enemy) {
        enemy.mp_idiot = true;
        enemy.regular_ai = {1, 2};
    });
    begin({0, 0});
    int wasted = 0;
    for (int turn = 0; turn < 40; ++turn) {
        if (enemy_chooses() == NoAttack) ++wasted;
        EXPECT_FALSE(bat.bslot[Foe].ready);
    }
    // One of two attacks can't be paid for, so about half of 40 turns are lost. The wide margin
    // keeps the random choice from failing the test by bad luck.
    EXPECT_NEAR(wasted, 20, 15);
}

}  // namespace
}  // namespace zyr
