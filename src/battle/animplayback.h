// Playing the script of an attack's animation.
#pragma once

#include "battle/battlestate.h"

namespace zyr {

// One frame: runs operations up to the next wait, and cleans up after the last.
void battle_attack_anim_playback(BattleState& bat);

// Settles the deaths that the attack has caused, and tries its chains.
void battle_attack_anim_cleanup(BattleState& bat);

}  // namespace zyr
