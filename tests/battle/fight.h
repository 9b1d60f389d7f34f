// A battle without its loop or screens, for tests of the rules.
#pragma once

#include <gmock/gmock.h>

#include "battle/battlestate.h"
#include "battle/deaths.h"
#include "battle/effects.h"
#include "battle/setup.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "gamekit/gamebuilder.h"
#include "harness/testgame.h"
#include "support/testscreen.h"

namespace zyr {

class Fight : public testing::Test {
protected:
    static constexpr int Foe = EnemySlots.first;

    // Sets `heroes` heroes of 100 HP, 20 MP, 10 strength and 10 speed against these enemies of `built`.
    void begin(const std::vector<int>& enemies, int heroes = 1) {
        built.formation(0, enemies).option(GameOption::ReadyMetersStartEmpty).install();
        copyfile(game + ".for", tmpdir + "for.tmp");
        copyfile(game + ".dt1", tmpdir + "dt1.tmp");
        for (int slot = 0; slot < heroes; ++slot) {
            state::hero[slot] = 1;
            state::gam.hero[slot].stat.cur = state::gam.hero[slot].stat.max = default_hero(0).lev0;
        }
        for (const int who : CombatantSlots) {
            for (const Stat status : Statuses) cur(who)[status] = bat.bslot[who].stat.max[status] = StatusMaximum;
        }
        battle_loadall(bat, 0);
    }

    BattleStatsSingle& cur(int who) { return bat.bslot[who].stat.cur; }

    // A whole attack of one hit, with the deaths that follow.
    void strike(int attacker, int target, const AttackData& attack) {
        bat.acting = attacker;
        bat.atk.has_consumed_costs = false;
        battle_attack_do_inflict(bat, target, 0, attack);
        fulldeathcheck(bat, attack.id);
    }

    void kill(int who) {
        cur(who)[Stat::Hp] = 0;
        fulldeathcheck(bat, NoAttack);
    }

    static AttackData attack_with(const Edit<AttackData>& change) {
        AttackData attack = default_attack(0);
        change(attack);
        return attack;
    }

    TestScreen screen;
    LeavesGame left;
    GameBuilder built;
    BattleState bat;
};

}  // namespace zyr
