// The start of an attack that the queue has released: whether it still happens, against whom, and how it looks.
#pragma once

#include "battle/battlestate.h"

namespace zyr {

// Afterwards the attack has been dropped or queued anew (`atk.id` is NoAttack), or its script is written
// (`anim_ready`), or it was replaced while its attacker is blocked and this must be called again in the next frame.
void generate_atkscript(BattleState& bat);

}  // namespace zyr
