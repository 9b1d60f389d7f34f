// Deaths and what follows from them: rewards, spawned enemies, and the end of the battle.
#pragma once

#include "battle/battlestate.h"

namespace zyr {

// Settles every death and sets `death_mode`. Here and below, `killing_attack` is NoAttack when no attack was the cause.
void fulldeathcheck(BattleState& bat, int killing_attack);

// Takes `deadguy` out of the fight if it has no HP.
void check_death(BattleState& bat, int deadguy, int killing_attack);

// Spawns, counts the rewards, and only then frees the enemy's place in the formation.
void dead_enemy(BattleState& bat, int deadguy, int killing_attack);

// Kills an enemy that cannot live without a boss if none is alive, and says whether it did.
bool diewoboss(BattleState& bat, int who);

// Starts showing the death of `who` if it has no HP.
void triggerfade(BattleState& bat, int who);

}  // namespace zyr
