#include "battle/damage.h"

#include <gmock/gmock.h>

#include <climits>
#include <cmath>
#include <functional>
#include <set>

#include "gamedata/general.h"

namespace zyr {
namespace {

using testing::ElementsAre;

// Strength 10 against defence 10 and 50 of 100 HP, by an attack of element 0 that never misses and is not randomised.
struct Duel {
    Duel() {
        state::gen = {};
        state::gen[Gen::NumElements] = 2;
        state::gen[Gen::DamageDisplayTicks] = 7;
        for (BattleSprite* side : {&attacker, &target}) {
            side->stat.cur[Stat::Hp] = 50;
            side->stat.max[Stat::Hp] = 100;
            side->elementaldmg = neutral_factors();
        }
        attacker.stat.cur[Stat::Str] = target.stat.cur[Stat::Def] = 10;
        attack.aim_math = AimMath::NeverMisses;
        attack.do_not_randomize = attack.elemental_damage[0] = true;
    }

    Infliction fight() { return inflict(0, 4, attacker, target, attack, tcount); }
    Duel& math(DamageMath formula, int extra_damage = 0) {
        attack.damage_math = formula;
        attack.extra_damage = extra_damage;
        return *this;
    }
    Duel& strength(int value) {
        attacker.stat.cur[Stat::Str] = value;
        return *this;
    }
    Duel& factor(float value) {
        target.elementaldmg[0] = value;
        return *this;
    }
    Duel& flag(bool AttackData::*field) {
        attack.*field = true;
        return *this;
    }
    Duel& with(const std::function<void(Duel&)>& change) {
        change(*this);
        return *this;
    }

    BattleSprite attacker;
    BattleSprite target;
    AttackData attack;
    int tcount = 0;
};

// For example "5 leaves 45".
std::string outcome(Duel duel) {
    duel.fight();
    return duel.target.harm.text + " leaves " + std::to_string(duel.target.hp());
}

TEST(Damage, TheFormulasRoundHalvesToEven) {
    EXPECT_EQ(outcome(Duel()), "5 leaves 45");
    EXPECT_EQ(outcome(Duel().math(DamageMath::Blunt)), "7 leaves 43");
    EXPECT_EQ(outcome(Duel().math(DamageMath::Pure, 25)), "12 leaves 38");
    EXPECT_EQ(outcome(Duel().math(DamageMath::Sharp).strength(15)), "9 leaves 41");  // 1.3 is a little less than that.
    EXPECT_EQ(outcome(Duel().strength(1)), "1 leaves 49");
    EXPECT_EQ(outcome(Duel().strength(1).flag(&AttackData::damage_can_be_zero)), "0 leaves 50");
    EXPECT_EQ(outcome(Duel().flag(&AttackData::divide_spread_damage).with([](Duel& d) { d.tcount = 1; })),
              "2 leaves 48");
}

TEST(Damage, RandomisingIsLopsided) {
    std::set<int> seen;
    for (int round = 0; round < 100; ++round) {
        seen.insert(Duel().with([](Duel& d) { d.attack.do_not_randomize = false; }).fight().amount);
    }
    EXPECT_THAT(seen, ElementsAre(4, 5));
}

TEST(Damage, Elements) {
    EXPECT_EQ(outcome(Duel().factor(2)), "10 leaves 40");
    EXPECT_EQ(outcome(Duel().factor(-1)), "+5 leaves 55");
    EXPECT_EQ(outcome(Duel().factor(0)), "1 leaves 49");
    EXPECT_EQ(outcome(Duel().factor(0).with([](Duel&) { set_option(GameOption::ImmunityMeansNoDamage, true); })),
              "0 leaves 50");

    const auto fails_below_half = [](Duel& d) { d.attack.elemental_fail_conds[0] = {CompType::CompLt, 0.5F}; };
    EXPECT_EQ(outcome(Duel().factor(0.5).with(fails_below_half)), "2 leaves 48");
    EXPECT_EQ(outcome(Duel().factor(-1).with(fails_below_half)), "fail leaves 50");
    Duel old_game = Duel().factor(-1).with(fails_below_half);
    set_option(GameOption::OldElementalFailure, true);
    EXPECT_EQ(outcome(old_game), "+5 leaves 55");
}

TEST(Damage, CuresAndLimits) {
    const auto cure = [] { return Duel().math(DamageMath::Pure).strength(70).flag(&AttackData::cure_instead_of_harm); };
    EXPECT_EQ(outcome(cure()), "+70 leaves 100");
    EXPECT_EQ(outcome(cure().flag(&AttackData::do_not_exceed_targ_stat)), "+50 leaves 100");
    EXPECT_EQ(outcome(cure().flag(&AttackData::allow_cure_to_exceed_maximum)), "+70 leaves 120");
    EXPECT_EQ(outcome(cure().with([](Duel& d) { d.target.stat.cur[Stat::Hp] = 130; })), "+70 leaves 130");
    EXPECT_EQ(outcome(cure().with([](Duel& d) { d.target.harmed_by_cure = true; })), "70 leaves 0");
    EXPECT_EQ(outcome(cure().with([](Duel&) { state::gen[Gen::DamageCap] = 9; })), "+9 leaves 59");
    EXPECT_EQ(outcome(cure().flag(&AttackData::show_damage_without_inflicting)), "+70 leaves 50");
    EXPECT_EQ(outcome(Duel().strength(35).flag(&AttackData::do_not_exceed_targ_stat).with([](Duel& d) {
                  d.target.stat.cur[Stat::Hp] = 12;
              })),
              "12 leaves 0");
}

TEST(Damage, PercentagesSetTheStatOrByTheOldRuleAreTheDamage) {
    EXPECT_EQ(outcome(Duel().math(DamageMath::PercentOfMax, -50)), "0 leaves 50");
    EXPECT_EQ(outcome(Duel().math(DamageMath::PercentOfMax, -25)), "+25 leaves 75");
    EXPECT_EQ(outcome(Duel().math(DamageMath::PercentOfCurrent, -20)), "10 leaves 40");
    EXPECT_EQ(outcome(Duel().math(DamageMath::PercentOfMax, -80).flag(&AttackData::percent_damage_not_set).factor(-1)),
              "20 leaves 30");
}

TEST(Damage, HugeHitsSaturate) {
    for (const float factor : {0x1p31F / 4, 0x1.fffffp30F / 4, INFINITY}) {
        Duel duel = Duel().math(DamageMath::Pure).strength(4).factor(factor).flag(&AttackData::absorb_damage);
        duel.attack.do_not_randomize = false;
        EXPECT_GT(duel.fight().amount, INT_MAX / 2);
        EXPECT_EQ(duel.target.hp(), 0);
        EXPECT_EQ(duel.attacker.hp(), 100);
    }
    EXPECT_EQ(outcome(Duel().factor(NAN)), "1 leaves 49");
}

TEST(Damage, RevengeRemembersWhatWasReallyLost) {
    Duel duel = Duel().strength(80);
    duel.fight();
    EXPECT_EQ(duel.target.revenge, 0);
    duel.attack.base_atk_stat = BaseAttack::LastDamageToAttacker;
    duel.math(DamageMath::Pure);
    EXPECT_EQ(inflict(4, 0, duel.target, duel.attacker, duel.attack, 0).amount, 50);
}

TEST(Damage, MissesAndStatuses) {
    EXPECT_EQ(outcome(Duel().with([](Duel& d) { d.attack.aim_math = AimMath::PercentAim; })), "miss leaves 50");

    Duel duel = Duel().flag(&AttackData::fail_if_targ_poison).flag(&AttackData::reset_poison);
    duel.target.stat.max[Stat::Poison] = 10;
    EXPECT_FALSE(duel.fight().hit);

    // An attack without damage cannot fail, and shows its name in place of the old text.
    duel.math(DamageMath::None).flag(&AttackData::show_name).attack.name = "Antidote";
    duel.target.harm.ticks = 0;
    EXPECT_TRUE(duel.fight().hit);
    EXPECT_FALSE(duel.target.stat.has(Stat::Poison));
    EXPECT_EQ(duel.target.harm.text, "Antidote");
    EXPECT_EQ(duel.target.harm.ticks, 7);
}

TEST(Damage, FocusLowersCostsAndBeyondAHundredRefundsThem) {
    EXPECT_THAT((std::vector{focuscost(7, -5), focuscost(7, 50), focuscost(7, 100), focuscost(7, 200)}),
                ElementsAre(7, 4, 0, -7));
}

}  // namespace
}  // namespace zyr
