// The attacker's part in an animation: stepping up, swinging a weapon, casting, jumping, and going back.
#pragma once

#include "battle/battlestate.h"

namespace zyr {

// These write operations for the acting combatant, by the motion of `bat.attack` and toward its first target: before
// the first hit, at the start of each hit, and after the last.
void anim_advance(const BattleState& bat);
void anim_hero(const BattleState& bat);
void anim_enemy(const BattleState& bat);
void anim_retreat(const BattleState& bat);

// The point of a weapon's picture by which it is held; (0, 0) for a negative item.
XYPair getweaponpos(int item, int point);

// The point of a hero's picture where the hand is, in the first or second pose of a swing.
XYPair getheropos(int hero, int point);

}  // namespace zyr
