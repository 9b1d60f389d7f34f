/*
 * Moves slices by one tick at a time. In each tick a slice first takes a step of its timed move
 * and then has its velocity added, so the two can run together.
 */
#include "ui/slices/motion.h"

#include <cmath>

#include "ui/slices/reports.h"

namespace zyr {
namespace {

// The residue carries the rounding into the next tick, which spreads it evenly over the way.
void seek_on_axis(int& position, double& residue, int target, int ticks) {
    // A way of 10 in 4 ticks goes in steps of 2, 3, 3 and 2: the first is 2.5, rounded to 2, and
    // its 0.5 is added to the next.
    const double step = static_cast<double>(target - position) / ticks + residue;
    const long long pixels = std::llrint(step);
    position += static_cast<int>(pixels);
    residue = step - static_cast<double>(pixels);
}

void move_on_axis(int& position, int& velocity, int& ticks) {
    if (ticks == 0) return;
    position += velocity;
    // Negative ticks are not counted down, so that velocity lasts until it is changed.
    if (ticks > 0 && --ticks == 0) velocity = 0;
}

}  // namespace

void setslicetarg(Slice* slice, int x, int y, int ticks) {
    if (logged_if_null(slice, "SetSliceTarg null ptr")) return;
    slice->targ = {x, y};
    slice->targticks = ticks;
    slice->targresidue_x = slice->targresidue_y = 0;
    slice->velocity = slice->velticks = {};
}

void advanceslice(Slice* slice) {
    if (logged_if_null(slice, "AdvanceSlice null ptr")) return;
    for (SliceWalk walk{slice}; walk; walk.next(walk->mobile)) {
        // An immobile slice uses up no ticks, so its move pauses instead of running out.
        if (!walk->mobile) continue;
        seekslicetarg(*walk);
        applyslicevelocity(*walk);
    }
}

void seekslicetarg(Slice& slice) {
    if (slice.targticks <= 0) return;
    seek_on_axis(slice.x, slice.targresidue_x, slice.targ.x, slice.targticks);
    seek_on_axis(slice.y, slice.targresidue_y, slice.targ.y, slice.targticks);
    if (--slice.targticks == 0) slice.set_pos(slice.targ);
}

void applyslicevelocity(Slice& slice) {
    move_on_axis(slice.x, slice.velocity.x, slice.velticks.x);
    move_on_axis(slice.y, slice.velocity.y, slice.velticks.y);
}

}  // namespace zyr
