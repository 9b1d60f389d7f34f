// Small questions about the heroes and enemies of a battle, and small changes to them, that several rules share.
#pragma once

#include "battle/battlestate.h"

namespace zyr {

bool visibleandalive(const BattleSprite& combatant);

// Living heroes: in the battle, or by the party's own HP.
int liveherocount(const BattleState& bat);
int liveherocount();

// Living enemies; those of them that are present; and enemies that are still vanishing.
int enemycount(const BattleState& bat);
int targenemycount(const BattleState& bat, bool for_alone_ai = false);
int count_dissolving_enemies(const BattleState& bat);

// Shows a hero who is low on HP in the weak frame, except during the victory.
void enforce_weak_picture(BattleState& bat, int who);

// Ends the open turn of `who`, if it has one. A hero's menus close, and an attack that it was aiming is dropped.
void lose_turn(BattleState& bat, int who);

}  // namespace zyr
