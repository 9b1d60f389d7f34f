// Attacks that other attacks set off: the attacker's chains, and the target's counterattacks.
#pragma once

#include <string_view>

#include "battle/battlestate.h"
#include "battle/damage.h"

namespace zyr {

// Tries one of the chains of `attack` for the acting combatant, and says whether it fired. If so, `bat.atk.id` is the
// chained attack when that follows at once, and NoAttack when it has been queued.
bool spawn_chained_attack(BattleState& bat, const AttackDataChain& chain, const AttackData& attack);

// Rolls the chain's rate and tests its condition.
bool check_attack_chain(const BattleState& bat, const AttackDataChain& chain);

// A hero knows its commands and the spells that they lead to, and an enemy the attacks of its three lists.
bool knows_attack(const BattleState& bat, int who, int attack_id);

// Logs a number that is neither a stat nor a status.
bool valid_statnum(int statnum, std::string_view context);

// Queues at most one answer of `who` to an attack. An element provokes it even by a miss.
void battle_counterattacks(BattleState& bat, int who, const AttackData& attack, const Infliction& result);

}  // namespace zyr
