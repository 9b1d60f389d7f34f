// Fights a battle from its first frame to its last.
#pragma once

namespace zyr {

struct BattleState;

// True when it was won, or ended by a timer. A defeat also sets state::fatal.
bool battle(int formation);

// The same in a record of the caller's, who can then look into it.
bool battle(int formation, BattleState& bat);

}  // namespace zyr
