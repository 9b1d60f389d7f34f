// The party's running away.
#pragma once

#include "battle/battlestate.h"

namespace zyr {

// Call every frame, after control(). True once the party has left the screen.
bool battle_run_away(BattleState& bat);

// Its two halves: following the run control up to the escape, and sending the heroes off after it.
void battle_crappy_run_handler(BattleState& bat);
void battle_animate_running_away(BattleState& bat);

// Whether an enemy is present from which there is no escape.
bool checknorunbit(const BattleState& bat);

// The same, and if so tells the player.
bool escape_refused(BattleState& bat);

}  // namespace zyr
