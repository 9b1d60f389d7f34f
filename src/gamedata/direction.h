// The four directions in which walkers face and move.
#pragma once

namespace zyr {

// Clockwise, as stored in lumps and seen by scripts.
enum class DirectionCode { Up, Right, Down, Left };

}  // namespace zyr
