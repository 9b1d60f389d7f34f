// The player's choice of targets for the attack that a hero's menu has chosen.
#pragma once

#include "battle/battlestate.h"

namespace zyr {

// One frame of input, while a hero has the turn and `targ.mode` is not None.
void battle_targetting(BattleState& bat);

// Its first and last steps. With nobody to aim at, the set-up goes back to the menu.
void setup_targetting(BattleState& bat);
void battle_confirm_target(BattleState& bat);

// Moves the pointer to the next target in `direction`, which is one pixel along an axis. Where there is none,
// `allow_spread` chooses the optional spread instead.
void battle_target_arrows(BattleState& bat, XYPair direction, bool allow_spread);

// The targets within 45 degrees of that direction from the pointer.
TargetMask battle_target_arrows_sector_mask(const BattleState& bat, XYPair direction);

}  // namespace zyr
