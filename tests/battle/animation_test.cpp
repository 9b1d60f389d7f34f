#include "battle/animplayback.h"
#include "battle/animscript.h"
#include "battle/attackstart.h"
#include "battle/battlefield.h"
#include "battle/fight.h"
#include "foundation/stacks.h"

namespace zyr {
namespace {

class AttackAnimation : public Fight {
protected:
    void SetUp() override {
        built.enemy(0, [](EnemyDef& enemy) { enemy.stat[Stat::Str] = 10; });
        built.item(0, [](ItemData& item) { item.handle_points = {{{3, 4}, {5, 6}}}; });
        begin({0, 0}, 2);
        state::eqstuf[0][WeaponSlot] = 1;
        pushw(1234);  // Somebody else's.
        bat.bstackstart = stackpos();
    }

    void launch(int attacker, const TargetList& targets, const Edit<AttackData>& change) {
        saveattackdata(attack_with(change), 0);
        for (const int who : {0, 1, Foe, Foe + 1}) {
            cur(who)[Stat::Hp] = FullHp;
            bat.bslot[who].stat.max[Stat::Hp] = FullHp;
            bat.bslot[who].vis = true;
        }
        bat.atk.id = 0;
        bat.acting = attacker;
        bat.anim_t = targets;
        bat.anim_ready = false;
        generate_atkscript(bat);
    }

    // Stops right after the operations of the frame in which `reached` holds, or at the end.
    void play_until(const std::function<bool()>& reached = [] { return false; }) {
        while (bat.atk.id != NoAttack) {
            battle_attack_anim_playback(bat);
            if (reached()) return;
            battle_animate(bat);
        }
    }

    void play_written() {
        anim_waitforall();
        anim_end();
        invertstack(bat);
        bat.atk.id = 0;
        play_until();
    }

    const BattleSprite& picture(int number) const { return bat.bslot[AttackSpriteSlots.first + number]; }
    int harm_to(int who) { return FullHp - cur(who)[Stat::Hp]; }

    static constexpr int FullHp = 30000;
};

TEST_F(AttackAnimation, EveryModeWithEveryMotionLandsEachHitOnceAndClearsUp) {
    const std::pair<int, TargetList> sides[] = {{0, {Foe}}, {0, {Foe, Foe + 1}}, {Foe, {0}}, {Foe, {0, 1}}};
    for (int mode = 0; mode <= to_int(AttackAnim::None); ++mode) {
        for (int motion = 0; motion <= to_int(AttackerAnim::Teleport); ++motion) {
            for (const auto& [attacker, targets] : sides) {
                SCOPED_TRACE(testing::Message() << "mode " << mode << ", motion " << motion << ", by " << attacker);
                launch(attacker, targets, [&](AttackData& attack) {
                    attack.attack_anim = AttackAnim{mode};
                    attack.attacker_anim = AttackerAnim{motion};
                    attack.hits = 2;
                });
                play_until();
                ASSERT_EQ(stackpos(), bat.bstackstart);
                for (const int target : targets) EXPECT_EQ(harm_to(target), 20);
                for (int slot = AttackSpriteSlots.first; slot <= WeaponSpriteSlot; ++slot)
                    EXPECT_FALSE(bat.bslot[slot].vis);
                EXPECT_EQ(bat.bslot[attacker].vis, AttackerAnim{motion} != AttackerAnim::Jump);
            }
        }
    }
    EXPECT_EQ(popw(), 1234);
}

TEST_F(AttackAnimation, AnUnknownModeEndsAtOnceAndAVeryLongScriptPlaysOut) {
    launch(0, {Foe}, [](AttackData& attack) { attack.attack_anim = AttackAnim{11}; });
    play_until();
    EXPECT_EQ(harm_to(Foe), 0);

    launch(0, {Foe}, [](AttackData& attack) { attack.hits = 400; });
    EXPECT_GT(stackpos(), 40000);
    play_until();
    EXPECT_EQ(harm_to(Foe), 4000);
    EXPECT_EQ(popw(), 1234);
}

TEST_F(AttackAnimation, AnAttackWithoutHitsLeavesNothingForTheNextToPay) {
    bat.bslot[0].consume_lmp = 1;
    launch(0, {Foe}, [](AttackData& attack) { attack.hits = 0; });
    play_until();
    EXPECT_EQ(bat.bslot[0].consume_lmp, 0);
}

TEST_F(AttackAnimation, AbsurdExtraHitsAndAnUnknownPatternStillPlayOut) {
    cur(0)[Stat::Hits] = 2'000'000'000;
    launch(0, {Foe}, [](AttackData& attack) { attack.anim_pattern = AnimPattern{77}; });
    play_until();
    EXPECT_GT(harm_to(Foe), 10);
    EXPECT_EQ(picture(0).anim_pattern, 0);
}

TEST_F(AttackAnimation, ARingSurroundsALoneTarget) {
    launch(0, {Foe}, [](AttackData& attack) { attack.attack_anim = AttackAnim::Ring; });
    play_until([&] { return picture(0).vis; });
    const XYPair aim = bat.bslot[Foe].position() + XYPair{0, 34 - 48};
    EXPECT_EQ(picture(0).position() - aim, (XYPair{0, -50}));
    EXPECT_EQ(picture(1).position() - aim, (XYPair{30, -30}));
    EXPECT_EQ(picture(7).position() - aim, (XYPair{-30, -30}));
    EXPECT_FALSE(picture(8).vis);
}

TEST_F(AttackAnimation, AnEnemysSpreadWaveFillsTheScreenMirrored) {
    launch(Foe, {0}, [](AttackData& attack) {
        attack.attack_anim = AttackAnim::Wave;
        attack.targ_set = TargetSet::Spread;
    });
    play_until([&] { return picture(0).vis; });
    for (int row = 0; row < 12; ++row) EXPECT_EQ(picture(row).position(), (XYPair{-50, 15 * row}));
    EXPECT_TRUE(picture(0).d);
}

TEST_F(AttackAnimation, TheWeaponsHandleLiesInTheHand) {
    const BattleSprite& weapon = bat.bslot[WeaponSpriteSlot];
    const auto drawn_from_hero = [&] { return weapon.position() - XYPair{0, weapon.z} - bat.bslot[0].position(); };
    launch(0, {Foe}, [](AttackData&) {});
    play_until([&] { return weapon.vis; });
    EXPECT_EQ(drawn_from_hero(), (XYPair{24 - 5, 22 - 6}));
    play_until([&] { return weapon.frame == 1; });
    EXPECT_EQ(drawn_from_hero(), (XYPair{8 - 3, 24 - 4}));
}

TEST_F(AttackAnimation, AJumpingHeroKeepsItsWalkingSpeed) {
    const BattleSprite& hero = bat.bslot[0];
    launch(0, {Foe}, [](AttackData& attack) { attack.attacker_anim = AttackerAnim::Jump; });
    play_until([&] { return !hero.vis; });
    EXPECT_EQ(hero.x, 240 - 20 - 160);
    EXPECT_EQ(hero.z, 200);
}

TEST_F(AttackAnimation, PlacingAndMovingRoundToWholePixels) {
    const int first = AttackSpriteSlots.first;
    bat.bslot[first].w = 27;
    anim_setpos(0, {100, 0}, false);
    anim_setcenter(first, 0, {});
    anim_align(first + 1, 0, DirectionCode::Right, -4);
    anim_absmove(first + 2, {50, 0}, {7, 7});
    play_written();
    EXPECT_EQ(picture(0).x, 102);
    EXPECT_EQ(picture(1).x, 100 + 32 - 50 - 4);
    EXPECT_EQ(picture(2).x, 49);
}

TEST_F(AttackAnimation, AnAttackWithNoTargetLeftOrNoMeansIsDroppedWithItsCost) {
    bat.bslot[0].consume_lmp = 1;
    launch(0, {Foe + 2}, [](AttackData&) {});
    EXPECT_EQ(bat.atk.id, NoAttack);
    EXPECT_EQ(bat.bslot[0].consume_lmp, 0);

    bat.bslot[0].consume_lmp = 1;
    launch(0, {Foe}, [](AttackData& attack) {
        attack.mp_cost = 21;
        attack.recheck_costs_after_delay = true;
    });
    EXPECT_EQ(bat.atk.id, NoAttack);
    EXPECT_EQ(bat.bslot[0].consume_lmp, 0);
}

}  // namespace
}  // namespace zyr
