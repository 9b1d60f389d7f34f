// How an enemy chooses its attack.
#pragma once

#include "battle/battlestate.h"

namespace zyr {

enum class AiList { Regular, Desperation, Alone };

// Plays the turn of `bat.enemy_turn`. An enemy that finds nothing to do stays ready.
void enemy_ai(BattleState& bat);

// How many attacks of that list the enemy can use now.
int countai(const BattleState& bat, AiList list, int who);

}  // namespace zyr
