// Two overlays for debugging a battle, drawn on the draw page.
#pragma once

#include "battle/battlestate.h"

namespace zyr {

// Every combatant's ready meter and state.
void show_enemy_meters(const BattleState& bat);

void display_attack_queue(const BattleState& bat);

}  // namespace zyr
