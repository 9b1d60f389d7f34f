// The scene of a battle: its backdrop, and the motion and drawing of everything that stands on it.
#pragma once

#include "battle/battlestate.h"

namespace zyr {

// Call each once a frame.
void battle_background_anim(BattleState& bat);
void battle_animate(BattleState& bat);

// On the draw page, from back to front, and then the harm texts, whose time this counts down.
void draw_battle_sprites(BattleState& bat);

}  // namespace zyr
