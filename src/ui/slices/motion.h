// Moving slices once per game tick, by timed moves and by velocities.
#pragma once

#include "ui/slices/slice.h"

namespace zyr {

// Starts a move that arrives on its last tick, and cancels the velocity. A velocity set afterwards adds to the move.
void setslicetarg(Slice* slice, int x, int y, int ticks);

inline bool slice_is_moving(const Slice& slice) {
    return slice.velocity != XYPair{} || slice.targticks > 0;
}

// One tick for the whole subtree.
void advanceslice(Slice* slice);

// The two steps of a tick for a single slice.
void seekslicetarg(Slice& slice);
void applyslicevelocity(Slice& slice);

}  // namespace zyr
