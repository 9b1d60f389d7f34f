// The attacks that have been chosen and wait for their time.
#pragma once

#include "battle/battlestate.h"

namespace zyr {

// Whether the attacker's meter stands still while the attack waits.
enum class Blocking { AsAttackSays, Always, Never };

struct QueueOptions {
    Blocking blocking = Blocking::AsAttackSays;
    bool dont_retarget = false;
};

// Takes the lowest free entry, and grows the queue if there is none. The first form waits the attack's own delay.
void queue_attack(BattleState& bat, const AttackData& attack, int who, TargetList targets, QueueOptions options = {});
void queue_attack(BattleState& bat, AttackQueueSlot entry);

// Queues it against the targets that autotarget() picks.
void queue_autotargeted(BattleState& bat, const AttackData& attack, int who, QueueOptions options = {});

void set_attack_queue_slot(BattleState& bat, int slot, AttackQueueSlot entry);
void clear_attack_queue_slot(BattleState& bat, int slot);
void clear_attack_queue(BattleState& bat);

bool blocked_by_attack(const BattleState& bat, int who);

// Starts the first attack that is due, if any.
void battle_check_delays(BattleState& bat);

// Call when an attack of `who` has come to nothing, so that a later one does not use up its item or level MP. They
// stay owed if `who` has another attack chosen or queued, to which they may belong.
void forget_unpaid_costs(BattleState& bat, int who);

// After a hit: an attack that cancels takes away the target's queued attacks, and that or a stun its open turn.
void battle_attack_cancel_target_attack(BattleState& bat, int targ, const AttackData& attack);

// Turns the queued attacks and the target cursor away from someone who has died.
void battle_reevaluate_dead_targets(BattleState& bat, int deadguy);
void battle_sort_away_dead_t_target(int deadguy, TargetList& targets);

}  // namespace zyr
