// The command, spell and item menus of the hero whose turn it is.
#pragma once

#include "battle/battlestate.h"

namespace zyr {

// Works out `bat.iuse` for that hero.
void checkitemusability(BattleState& bat, int who);

}  // namespace zyr
