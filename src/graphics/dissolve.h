// The eleven ways in which a sprite can vanish over a number of ticks.
#pragma once

#include "graphics/frame.h"

namespace zyr {

// The numbers are stored in enemy records and the general data. Any other number leaves the sprite as it is.
enum class DissolveStyle {
    Scatter,
    Checkerboard,
    DiagonalWipe,
    Sink,
    Squash,
    Melt,
    Drift,
    Streaks,
    Squeeze,
    Shrink,
    Blink
};

// A new frame, with a mask, that shows the sprite at `tick` of a dissolve lasting `length` ticks; blank after that.
// Scatter and Drift draw from the game's random generator.
FrameRef frame_dissolved(const Frame& sprite, int length, int tick, DissolveStyle style);

// In ticks, for a sprite of this width.
int default_dissolve_time(DissolveStyle style, int width);

}  // namespace zyr
