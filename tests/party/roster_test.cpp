/*
 * Checks how heroes join, leave and keep their locks, how level MP is dealt, and how stacks and
 * equipment bonuses add up, by calling the party functions directly and reading the shared state.
 */
#include "party/partygame.h"

namespace zyr {
namespace {

using testing::ElementsAre;

TEST(Roster, AHeroWithoutALevelJoinsAtTheMeanRoundedToEven) {
    auto game = party_game().hero(2, [](HeroDef& hero) { hero.def_level = -1; }).start();
    // The first hero is at level 0, so the means are 2.5 and 3.5, which round to 2 and 4.
    for (const auto& [second_level, joins_at] : {std::pair{5, 2}, {7, 4}}) {
        addhero(2, 1, second_level);
        addhero(3, 10);
        EXPECT_EQ(state::gam.hero[10].lev, joins_at);
    }
}

TEST(Roster, LevelMpIsDealtInGrowingPasses) {
    resetlmp(0, 5);
    EXPECT_THAT(state::lmp[0], ElementsAre(3, 2, 1, 0, 0, 0, 0, 0));
    // Level 36 deals 37 points: passes of 1 to 8 levels use 36, and the last goes to the first
    // level.
    resetlmp(0, 36);
    EXPECT_THAT(state::lmp[0], ElementsAre(9, 7, 6, 5, 4, 3, 2, 1));
}

TEST(Roster, SomeoneAlwaysStaysActiveAndKeepsHisLock) {
    auto game = party_game().start();
    addhero(2, 9);
    add_rem_swap_lock_hero({.hero_lock = -2});
    add_rem_swap_lock_hero({.hero_addrem = -1});
    add_rem_swap_lock_hero({.hero_addrem = -2});
    EXPECT_EQ(state::hero[0], 2);
    // Bit 0: the lock came along from slot 9.
    EXPECT_EQ(state::hmask, 1);
}

TEST(Inventory, StacksAreToppedUpBeforeNewOnesBegin) {
    auto game = party_game().start();
    getitem(Potion, 60);
    // 60 + 145 = 205, stacked as 99, 99 and 7.
    getitem(Potion, 145);
    EXPECT_EQ(state::inventory[1].num, 99);
    EXPECT_EQ(state::inventory[2].text, "Potion  \x01 7");
    EXPECT_EQ(delitem(Potion, 208), 3);
    EXPECT_THAT(items_in_slots(3), ElementsAre(0, 0, 0));
}

TEST(Inventory, ACappedBonusComesOffInFull) {
    auto game = party_game().start();
    stat_cap(Stat::Def) = 999;
    stats_of(0).max[Stat::Def] = 990;
    doequip(Helm, 0, 1, Fist);
    EXPECT_EQ(stats_of(0).max[Stat::Def], 999);
    unequip(0, 1, Fist, true);
    // The cap swallowed 11 of the 20 points, yet all 20 come off: 999 - 20 = 979.
    EXPECT_EQ(stats_of(0).max[Stat::Def], 979);
}

}  // namespace
}  // namespace zyr
