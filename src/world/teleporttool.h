// A debugging screen that puts the leader on any tile of any map.
#pragma once

namespace zyr {

// True when another map was chosen, which the caller must then enter.
bool teleporttool();

}  // namespace zyr
