// Enemies that join a battle in progress. They take the lowest free places of the formation, while there are any.
#pragma once

#include <optional>

#include "battle/battlestate.h"

namespace zyr {

// `enemy` is the number + 1, as enemies store what they spawn; 0 spawns nothing.
void spawn_enemies(BattleState& bat, int enemy, int how_many);

// Both go by the elements of the attack that was last animated.
void battle_spawn_on_hit(BattleState& bat, int targ);
void spawn_on_death(BattleState& bat, int deadguy, int killing_attack);

std::optional<int> find_empty_enemy_slot(const Formation& formation);

}  // namespace zyr
