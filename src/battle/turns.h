// The battle's clock: ready meters, the statuses that act over time, and handing out turns.
#pragma once

#include "battle/battlestate.h"

namespace zyr {

// Time stands still during animations and the victory, and in some games during captions.
bool battle_time_can_pass(const BattleState& bat);

// One tick of battle time, unless the party is running off or an open menu pauses it.
void battle_meters(BattleState& bat);
bool ready_meter_may_grow(const BattleState& bat, int who);

// Call every frame. One hero and one enemy can have a turn at a time.
void battle_check_for_hero_turns(BattleState& bat);
void battle_check_for_enemy_turns(BattleState& bat);

// These give the turn to `who` if it can take one.
bool battle_check_a_hero_turn(BattleState& bat, int who);
bool battle_check_an_enemy_turn(BattleState& bat, int who);

}  // namespace zyr
