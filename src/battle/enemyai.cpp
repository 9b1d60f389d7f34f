/*
 * Plays one enemy's turn by picking an attack list and drawing from it at random until an attack
 * can be queued. The situation picks the list, and a list without a usable attack is replaced by a
 * fallback. The turn marker is cleared in any case, but the ready meter is emptied only when the
 * turn was really spent.
 */
#include "battle/enemyai.h"

#include <algorithm>

#include "battle/attackqueue.h"
#include "battle/combatants.h"
#include "battle/effects.h"
#include "battle/spawning.h"
#include "foundation/debuglog.h"
#include "foundation/random.h"
#include "gamedata/general.h"

namespace zyr {
namespace {

constexpr int MostTries = 100;

const EnemyAttackList& attacks_of(const EnemyDef& enemy, AiList list) {
    if (list == AiList::Alone) return enemy.alone_ai;
    return list == AiList::Desperation ? enemy.desperation_ai : enemy.regular_ai;
}

// Being alone goes before being weak, so a last enemy in despair still uses its list for being
// alone.
AiList list_for_situation(const BattleState& bat, int who) {
    if (targenemycount(bat, true) == 1) return AiList::Alone;
    return bat.bslot[who].weaker_than(state::gen[Gen::EnemyDesperateHpPercent]) ? AiList::Desperation : AiList::Regular;
}

// Here desperation begins below a fifth of its HP, whatever the game's own percentage.
AiList fallback_list(const BattleState& bat, int who) {
    const BattleSprite& foe = bat.bslot[who];
    // Dividing by 5.0 keeps the fraction: with a maximum of 12 the limit is 2.4, so 2 HP counts as
    // desperate.
    const bool desperate = foe.hp() < foe.stat.max[Stat::Hp] / 5.0 && countai(bat, AiList::Desperation, who) > 0;
    return desperate ? AiList::Desperation : AiList::Regular;
}

// True if that used up the turn, by an attack or by an idiot's attempt at one.
bool try_attack(BattleState& bat, int who, const AttackData& attack) {
    if (atkallowed(bat, attack, who)) {
        queue_autotargeted(bat, attack, who);
        return true;
    }
    // An idiot loses its turn here without queueing anything.
    return bat.bslot[who].mp_idiot && bat.bslot[who].stat.cur[Stat::Mp] < attack.mp_cost;
}

void attack_from_list(BattleState& bat, int who, const EnemyAttackList& attacks) {
    for (int tries = 0; tries < MostTries; ++tries) {
        // Empty and unusable entries are drawn too and cost a try. An attack listed twice is twice
        // as likely. The caller makes sure that a usable one exists, so the list is not empty.
        const int drawn = attacks[random_below(static_cast<int>(attacks.size()))];
        if (drawn > 0 && try_attack(bat, who, loadattackdata(drawn - 1))) {
            bat.bslot[who].empty_ready_meter();
            return;
        }
    }
    debug("Enemy AI safety Warning: enemy {} gave up after {} tries", who, MostTries);
}

}  // namespace

void enemy_ai(BattleState& bat) {
    const int who = bat.enemy_turn;
    const EnemyDef& enemy = bat.bslot[who].enemy;
    AiList list = list_for_situation(bat, who);
    if (list == AiList::Alone) spawn_enemies(bat, enemy.spawn.when_alone, enemy.spawn.how_many);

    if (countai(bat, list, who) == 0) list = fallback_list(bat, who);
    if (countai(bat, list, who) > 0) attack_from_list(bat, who, attacks_of(enemy, list));
    bat.enemy_turn = Nobody;
}

int countai(const BattleState& bat, AiList list, int who) {
    const auto usable = [&](int entry) { return entry > 0 && atkallowed(bat, loadattackdata(entry - 1), who); };
    return static_cast<int>(std::ranges::count_if(attacks_of(bat.bslot[who].enemy, list), usable));
}

}  // namespace zyr
