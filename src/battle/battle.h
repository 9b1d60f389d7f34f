// Fights a battle from its first frame to its last.
#pragma once

namespace zyr {

// True when it was won, or ended by a timer. A defeat also sets state::fatal.
bool battle(int formation);

}  // namespace zyr
