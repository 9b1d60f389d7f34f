/*
 * Stages small fights, applies single attacks to them and checks what the rules did to inventory,
 * tags, purse, formation and rewards. Definitions are edited through `built` before `begin`,
 * because `begin` installs the game and loads the battle from it. After that, `strike` runs one
 * hit together with the deaths it causes and `kill` causes a death without an attack, both working
 * on the shared `bat`. Many numbers in the data are one higher than the definition they refer to,
 * so enemy 1 is written as 2 where an attack or a spawn names it.
 */
#include "battle/effects.h"

#include "battle/combatants.h"
#include "battle/fight.h"
#include "gamedata/tagstore.h"
#include "party/inventory.h"

namespace zyr {
namespace {

using testing::ElementsAre;

class AttackEffects : public Fight {
protected:
    // Drops only the empty places at the end. Gaps in between stay as NoEnemy, so an index in the
    // result is still the number of the formation slot.
    std::vector<int> enemies_in_formation() const {
        std::vector<int> enemies;
        for (const FormationSlot& slot : bat.formdata.slots) enemies.push_back(slot.enemy);
        while (!enemies.empty() && enemies.back() == NoEnemy) enemies.pop_back();
        return enemies;
    }

    BattleSprite& hero = bat.bslot[0];
    BattleSprite& foe = bat.bslot[Foe];
};

TEST_F(AttackEffects, AnEnemyCanBeRobbedOnce) {
    // The rate of 100 makes the rare item certain, so chance plays no part. Item 2 is the one
    // counted below as countitem(3).
    built.item(2).enemy(0, [](EnemyDef& enemy) { enemy.steal = {.item = 1, .rare_item = 2, .rare_item_rate = 100}; });
    begin({0});
    const AttackData steal{.damage_math = DamageMath::None, .can_steal_item = true};
    strike(0, Foe, steal);
    EXPECT_EQ(bat.caption, "Stole Item2");
    strike(0, Foe, steal);
    EXPECT_EQ(bat.caption, "Has Nothing");
    EXPECT_EQ(countitem(3), 1);
}

TEST_F(AttackEffects, ItemsAreNeededAndUsedUp) {
    built.item(2);
    begin({0});
    // A negative count hands the item out instead of taking it: this attack needs two of number 2
    // and yields one of number 3.
    const AttackData trade{.damage_math = DamageMath::None, .item = {{{2, 2}, {3, -1}}}};
    getitem(2, 1);
    EXPECT_FALSE(atkallowed(bat, trade, 0));
    // The hero now has three. The attack takes two and the item being used takes one, so 3 - 2 - 1
    // leaves none.
    getitem(2, 2);
    EXPECT_TRUE(atkallowed(bat, trade, 0));
    hero.consume_item = 0;
    hero.consume_item_id = 1;
    bat.iuse[0] = true;
    strike(0, Foe, trade);
    EXPECT_EQ(countitem(2), 0);
    EXPECT_EQ(countitem(3), 1);
    EXPECT_FALSE(bat.iuse[0]);
}

// The two hits share one payment, since nothing resets `has_consumed_costs` between them as
// `strike` would. Focus of 50 halves the 7 MP to 3.5, charged as 4, so 20 MP become 16 and not 12.
// The cost of -3 raises the gold from 5 to 8.
TEST_F(AttackEffects, CostsArePaidOnceAndTagsFollowTheOutcome) {
    begin({0, 0});
    state::gold = 5;
    state::lmp[0][2] = 4;
    hero.consume_lmp = 3;
    cur(0)[Stat::Foc] = 50;
    // With 11 HP the first target outlives its hit, so the tag for a kill has to wait for the
    // second target.
    cur(Foe)[Stat::Hp] = 11;
    const AttackData attack = attack_with([](AttackData& made) {
        made.mp_cost = 7;
        made.money_cost = -3;
        made.tagset = {{{10, AttackTagCondition::OnKill}, {11, AttackTagCondition::OnHit, 10}}};
    });

    battle_attack_do_inflict(bat, Foe, 1, attack);
    // Tag 11 stays off although the attack has hit, because its third value makes it depend on tag
    // 10.
    EXPECT_FALSE(istag(10, false) || istag(11, false));
    battle_attack_do_inflict(bat, Foe + 1, 1, attack);
    EXPECT_TRUE(istag(10, false));
    EXPECT_THAT((std::vector{cur(0)[Stat::Mp], state::gold, state::lmp[0][2]}), ElementsAre(16, 8, 3));
    EXPECT_EQ(hero.harm.text, "3$+");
}

// The second hero keeps the battle going while the first one is dead, and is the one who casts the
// cure.
TEST_F(AttackEffects, AHeroWhoPaysWithItsLifeLiesDeadUntilRevived) {
    begin({0}, 2);
    strike(0, Foe, {.damage_math = DamageMath::None, .hp_cost = 100});
    EXPECT_EQ(hero.dissolve, 1);
    EXPECT_EQ(bat.death_mode, DeathMode::Fighting);
    strike(1, 0, attack_with([](AttackData& attack) { attack.cure_instead_of_harm = true; }));
    EXPECT_TRUE(visibleandalive(hero));
    EXPECT_EQ(hero.dissolve, 0);
}

// The enemy has 30 of 60 HP, which is half, and so gets 50 of the new 100. It moves 23 to the left
// and 46 up: for a picture that grows by 46 both ways, this keeps the middle of its lower edge in
// place.
TEST_F(AttackEffects, ATransformedEnemyKeepsItsFootingAndItsShareOfHp) {
    built.enemy(0, [](EnemyDef& enemy) { enemy.stat[Stat::Hp] = 60; }).enemy(1, [](EnemyDef& enemy) {
        enemy.stat[Stat::Hp] = 100;
        enemy.size = static_cast<EnemySize>(9);  // Counts as large.
    });
    begin({0});
    cur(Foe)[Stat::Hp] = 30;
    strike(0, Foe, {.damage_math = DamageMath::None, .transmog_enemy = 2, .transmog_hp = TransmogRule::KeepPercent});
    EXPECT_EQ((XYPair{foe.basex, foe.basey} - bat.formdata.slots[0].pos), (XYPair{-23, -46}));
    EXPECT_EQ(foe.hp(), 50);
    EXPECT_EQ(foe.name, "Slime1");
}

// Only the boss is struck, yet all three dissolve. The boss has no reward of its own here, so the
// sums come from the two dependants: 2 * 7 gold, 2 * 9 experience and two of the same item in a
// single entry.
TEST_F(AttackEffects, DependantsDieWithTheBossAndLeaveTheirRewards) {
    built.enemy(0, [](EnemyDef& enemy) { enemy.is_boss = true; }).enemy(1, [](EnemyDef& enemy) {
        enemy.die_without_boss = true;
        enemy.reward = {.gold = 7, .exper = 9, .item = 0, .item_rate = 100};
    });
    begin({0, 1, 1});
    EXPECT_EQ(enemycount(bat), 3);
    strike(0, Foe, default_attack(0));
    EXPECT_EQ(count_dissolving_enemies(bat), 3);
    EXPECT_EQ(bat.death_mode, DeathMode::EnemiesGone);
    EXPECT_THAT((std::vector{bat.rew.plunder, bat.rew.exper, bat.rew.found[0].num}), ElementsAre(14, 18, 2));
}

// The elemental hit spawns first and puts enemy 3 into places 0 and 3. The spawn on death then
// puts enemy 2 into places 4 and 5. Place 1 stays empty because the dying enemy still holds it
// while its successors are placed.
TEST_F(AttackEffects, SpawnsFillTheLowestFreePlaces) {
    built.enemy(3).enemy(1, [](EnemyDef& enemy) {
        enemy.spawn = {.how_many = 2, .on_death = 3};
        enemy.spawn.elemental_hit[1] = 4;
    });
    begin({0, 1, 0});
    kill(Foe);
    // `strike` doesn't fill in the elementals of `bat.atk`, so the one that triggers the spawn is
    // set by hand.
    bat.atk.elemental[1] = true;
    strike(0, Foe + 1, default_attack(0));
    EXPECT_THAT(enemies_in_formation(), ElementsAre(3, NoEnemy, 0, 3, 2, 2));
    EXPECT_EQ(targenemycount(bat), 5);
}

// Enemy 1 names itself as its successor and has no HP, so each copy would die at once and call for
// 8000 more. Loading the battle must still finish, and must leave none of them behind.
TEST_F(AttackEffects, AnEnemyWithoutHpThatSpawnsItselfComesToAnEnd) {
    built.enemy(0, [](EnemyDef& enemy) { enemy.spawn = {.how_many = 1, .on_death = 3}; });
    built.enemy(2).enemy(1, [](EnemyDef& enemy) {
        enemy.stat[Stat::Hp] = 0;
        enemy.spawn = {.how_many = 8000, .on_death = 2};
    });
    begin({0, 1});
    EXPECT_THAT(enemies_in_formation(), ElementsAre(0));
    kill(Foe);
    EXPECT_THAT(enemies_in_formation(), ElementsAre(NoEnemy, 2));
}

// HP below zero count as dead as soon as the battle is loaded. The death of the last hero
// afterwards turns the result into a defeat.
TEST_F(AttackEffects, EnemiesWithoutHpAreBeatenFromTheStart) {
    built.enemy(0, [](EnemyDef& enemy) { enemy.stat[Stat::Hp] = -5; });
    begin({0});
    EXPECT_EQ(bat.death_mode, DeathMode::EnemiesGone);
    kill(0);
    EXPECT_EQ(bat.death_mode, DeathMode::HeroesDead);
}

// List 0 is empty and disappears, while list 1 stays because one place in it is filled.
// `menu_size` is the index of the last entry, so 2 means three commands. Captions are padded to
// ten characters.
TEST_F(AttackEffects, EmptySpellListsCanBeLeftOutOfTheCommands) {
    built.hero(0, [](HeroDef& definition) {
        definition.set(HeroBit::HideEmptySpellLists);
        definition.list_name[1] = "Songs";
    });
    state::bmenu[0] = {1, spell_list_entry(0), spell_list_entry(1), ItemsMenuEntry};
    state::spell[0][1][4] = 1;
    begin({0});
    EXPECT_EQ(hero.menu_size, 2);
    EXPECT_EQ(hero.menu[0].caption + hero.menu[1].caption + hero.menu[2].caption, "Attack    Songs     Item      ");
}

}  // namespace
}  // namespace zyr
