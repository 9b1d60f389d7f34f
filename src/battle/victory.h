// The rewards of a won battle, and the pages that tell of them: gold and experience, levels, spells and items.
#pragma once

#include "battle/battlestate.h"

namespace zyr {

// Pays out the gold and the experience, and opens the first page.
void trigger_victory(BattleState& bat);

// One frame of the open page, on the draw page. The party gets each item as it is shown.
void show_victory(BattleState& bat);

}  // namespace zyr
