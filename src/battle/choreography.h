// What an attack's pictures do in each of the animation modes, and when its hits land.
#pragma once

#include "battle/battlestate.h"

namespace zyr {

// Writes the whole script of `bat.attack` against `bat.anim_t`, which must not be empty. Places are worked out from
// where everyone stands now. An unknown mode shows nothing and lands no hit.
void write_attack_animation(const BattleState& bat, int hits);

}  // namespace zyr
