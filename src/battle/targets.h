// Whom an attack may be aimed at, and whom it is aimed at when no player decides.
#pragma once

#include "battle/battlestate.h"

namespace zyr {

TargetMask get_valid_targs(const BattleState& bat, int who, const AttackData& attack);

// Only heroes' attacks can.
bool attack_can_hit_dead(int who, const AttackData& attack, bool stored_targs_can_be_dead);
bool attack_can_hit_dead(int who, int attack_id, bool stored_targs_can_be_dead);

// Empty when there is nobody to aim at.
TargetList autotarget(const BattleState& bat, int who, const AttackData& attack);
TargetList autotarget(const BattleState& bat, int who, int attack_id);

// Its three ways: the preferred target, everyone in the mask, and the first of them.
TargetList confirm_auto_focus(const BattleState& bat, TargetMask mask, int who, const AttackData& attack);
TargetList confirm_auto_spread(TargetMask mask);
TargetList confirm_auto_first(TargetMask mask);

// These two give Nobody only when the mask has nobody (among `slots`).
int find_preferred_target(const BattleState& bat, TargetMask mask, int who, const AttackData& attack);
int first_target(TargetMask mask, SlotRange slots = CombatantSlots);

// The square of the distance between the middles of their bottom edges.
int quick_battle_distance(const BattleSprite& first, const BattleSprite& second);

int targetmaskcount(TargetMask mask);

}  // namespace zyr
