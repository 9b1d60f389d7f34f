/*
 * Gives experience to heroes and checks the levels, stats and spells that follow, then checks how
 * equipment changes a hero's elemental values. The fixture installs a tiny game and fills four
 * slots by hand. `hero` refers to slot 0 in the global state, so it shows the effect of each call
 * without being read again.
 */
#include "battle/experience.h"

#include <gmock/gmock.h>

#include <climits>

#include "battle/elementals.h"
#include "gamedata/levels.h"
#include "gamekit/gamebuilder.h"
#include "harness/testgame.h"
#include "state/partytables.h"
#include "support/testscreen.h"

namespace zyr {
namespace {

using testing::ElementsAre;

// Slots 0, 1, 2 and 7 hold a level-0 hero whose HP go from 10 to 999, and who learns attack 0 at level 6.
class Experience : public testing::Test {
protected:
    Experience() {
        GameBuilder()
            .hero(0,
                  [](HeroDef& hero) {
                      hero.lev0[Stat::Hp] = 10;
                      hero.levmax[Stat::Hp] = 999;
                      // Both numbers are one too high on purpose: 1 stands for attack 0 and 7 for
                      // level 6, since 0 has to mean none.
                      hero.spell_lists[1][2] = {.attack = 1, .learned = 7};
                  })
            .item(1,
                  [](ItemData& item) {
                      item.stat_bonus[Stat::Def] = 2;
                      item.elementals[0] = 0.5;
                  })
            .item(2, [](ItemData& item) { item.elementals[0] = -1; })
            .install();
        for (const int slot : {0, 1, 2, 7}) {
            state::hero[slot] = 1;
            state::gam.hero[slot].stat.cur[Stat::Hp] = state::gam.hero[slot].stat.max[Stat::Hp] = 10;
            state::gam.hero[slot].exp_next = exptolevel(1);
        }
    }

    TestScreen screen;
    LeavesGame left;
    HeroState& hero = state::gam.hero[0];
};

// Slot 2 is dead and gets nothing, and the reserve hero in slot 7 counts as half. That makes 1 + 1
// + 0.5 shares, so a whole share is 1000 / 2.5 = 400 and the reserve gets 200. Of the 400, level 6
// takes 396 and leaves 4.
TEST_F(Experience, IsSharedAmongTheLivingAndTheReserve) {
    state::gen[Gen::UnlockedReserveExp] = 50;
    state::gam.hero[2].stat.cur[Stat::Hp] = 0;
    EXPECT_EQ(distribute_party_experience(1000), 400);
    EXPECT_THAT((std::vector{hero_total_exp(0), hero_total_exp(1), hero_total_exp(2), hero_total_exp(7)}),
                ElementsAre(400, 400, 0, 200));
    EXPECT_EQ(hero.lev, 6);
    EXPECT_EQ(hero.exp_cur, 4);
    EXPECT_EQ(hero.stat.cur[Stat::Hp], atlevel(6, 10, 999));
    EXPECT_EQ(state::spell[0][1][2], 1);
    EXPECT_TRUE(state::learnmask[0][SpellsPerList + 2]);
    // The 200 points of the reserve hero don't reach level 6, where the spell is learned.
    EXPECT_EQ(state::spell[7][1][2], 0);
}

// The huge gift stops at level 10 and leaves no experience over. Maximum HP would be 46 at that
// level but stop at the cap of 30, and current HP stay at 10 because of the option. The equipped
// item's 2 defence is added again for each of the ten levels, giving 20.
TEST_F(Experience, LevelUpsObeyCapsAndOptions) {
    for (const GameOption which :
         {GameOption::LevelUpKeepsHp, GameOption::LevelUpKeepsMp, GameOption::LevelUpRepeatsEquipBonus}) {
        set_option(which, true);
    }
    state::gen[Gen::LevelCap] = 10;
    stat_cap(Stat::Hp) = 30;
    state::eqstuf[0][1] = 2;
    hero.exp_cur = 5;

    giveheroexperience(PartySlots, 1);
    giveheroexperience(0, INT_MAX);
    updatestatslevelup(0, false);
    EXPECT_EQ(hero.lev_gain, 10);
    EXPECT_EQ(hero.exp_cur, 0);
    EXPECT_EQ(hero.stat.max[Stat::Hp], 30);
    EXPECT_EQ(hero.stat.cur[Stat::Hp], 10);
    EXPECT_EQ(hero.stat.cur[Stat::Def], 20);
}

// Each step sets a total, so the hero climbs to 10 and then falls twice. The spell of level 6 is
// already gone at level 5. `lev_gain` holds only the last change, from 5 to 0.
TEST_F(Experience, LosingLevelsTakesStatsAndSpellsBack) {
    set_option(GameOption::LevelUpKeepsMp, true);
    std::vector<int> hp;
    for (const int level : {10, 5, 0}) {
        setheroexperience(0, total_exp_to_level(level), true);
        hp.push_back(hero.stat.max[Stat::Hp]);
        EXPECT_EQ(state::spell[0][1][2] != 0, level == 10);
    }
    EXPECT_THAT(hp, ElementsAre(46, 26, 10));
    EXPECT_EQ(hero.lev_gain, -5);
}

// The hero's own value is 1 and the items have 0.5 and -1. Formula 1 multiplies them to -0.5.
// Formula 2 adds each item's distance from 1, so 1 - 0.5 - 2 = -1.5.
TEST_F(Experience, EquipmentIsMergedIntoElementalsByTheGamesFormula) {
    const auto merged = [](int formula) {
        state::gen[Gen::EquipMergeFormula] = formula;
        return calc_hero_elementals(0)[0];
    };
    EXPECT_EQ(merged(0), 1);
    state::eqstuf[0][1] = 2;
    EXPECT_NEAR(merged(0), 0.698, 0.001);
    state::eqstuf[0][4] = 3;
    EXPECT_EQ(merged(1), -0.5);
    EXPECT_EQ(merged(2), -1.5);
    EXPECT_EQ(merged(3), 0);
}

TEST(Elementals, TheCompatibleFormulaKeepsTheValuesOfTheOldFlags) {
    for (const float item : {2.0F, 1.5F, 0.24F, 0.12F, 0.0F, -1.0F}) {
        // The same item value is given twice and must come out once: two items of 2.0 give 2.0,
        // not 4.0.
        EXPECT_NEAR(awful_compatible_equip_elemental_merging(std::array{1.0F, item, item}), item, 1e-6);
    }
}

}  // namespace
}  // namespace zyr
