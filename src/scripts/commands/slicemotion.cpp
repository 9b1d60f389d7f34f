// Commands that set slices moving. Giving a slice a speed cancels its timed move.

#include <fmt/core.h>

#include "scripts/commands/library.h"
#include "scripts/plotslices.h"
#include "ui/slices/motion.h"

namespace zyr {
namespace {

// Sets slices moving for scripts in one of two ways: at a speed, kept in velocity and velticks, or
// to a goal within a number of ticks, set through setslicetarg. The handlers store what the motion
// should be and don't move the slice themselves. Commands that set a speed also clear targticks.
template <int XYPair::*Axis>
void get_speed(Args args) {
    if (const Slice* slice = valid_plotslice(args[0])) state::scriptret = slice->velocity.*Axis;
}

template <int XYPair::*Axis>
void set_speed(Args args) {
    Slice* slice = valid_plotslice(args[0]);
    if (!slice) return;
    slice->velocity.*Axis = args[1];
    slice->velticks.*Axis = args[2];
    // The speed is set for one axis, but this ends the timed move on both.
    slice->targticks = 0;
}

void give_velocity(int handle, XYPair velocity, int ticks) {
    Slice* slice = valid_plotslice(handle);
    if (!slice) return;
    slice->velocity = velocity;
    slice->velticks = {ticks, ticks};
    slice->targticks = 0;
}

void set_velocity(Args args) {
    give_velocity(args[0], {args[1], args[2]}, args[3]);
}

void stop_slice(Args args) {
    // Zero speed and zero ticks end the steady motion, and give_velocity ends a timed move as
    // well, so the slice stops where it is.
    give_velocity(args[0], {}, 0);
}

void start_timed_move(Slice& slice, XYPair goal, int ticks) {
    // A time of 0 or less is refused, and the slice keeps the motion it had.
    if (ticks >= 1) {
        setslicetarg(&slice, goal.x, goal.y, ticks);
    } else {
        command_error(fmt::format("ticks arg {} mustn't be < 1", ticks), ErrorLevel::BadOperation);
    }
}

void move_slice_to(Args args) {
    if (Slice* slice = valid_plotslice(args[0])) start_timed_move(*slice, {args[1], args[2]}, args[3]);
}

void move_slice_by(Args args) {
    if (Slice* slice = valid_plotslice(args[0])) {
        // The goal counts from where the slice is now: from (10, 20), a move by (5, -5) goes to
        // (15, 15). Given during another move, it starts from the point reached, not from the
        // earlier goal.
        start_timed_move(*slice, slice->pos() + XYPair{args[1], args[2]}, args[3]);
    }
}

void wait_for_slice(Args args) {
    // The wait is given the handle, not the slice's pointer, which could go stale if the slice
    // were freed meanwhile.
    if (valid_plotslice(args[0])) script_wait(args[0]);
}

void is_moving(Args args) {
    if (const Slice* slice = valid_plotslice(args[0])) state::scriptret = slice_is_moving(*slice);
}

constexpr Command SliceMotionCommands[] = {
    {CommandId::GetHorizSpeed, get_speed<&XYPair::x>},
    {CommandId::GetVertSpeed, get_speed<&XYPair::y>},
    {CommandId::SetHorizSpeed, set_speed<&XYPair::x>},
    {CommandId::SetVertSpeed, set_speed<&XYPair::y>},
    {CommandId::SetVelocity, set_velocity},
    {CommandId::StopSlice, stop_slice},
    {CommandId::MoveSliceTo, move_slice_to},
    {CommandId::MoveSliceBy, move_slice_by},
    {CommandId::WaitForSlice, wait_for_slice},
    {CommandId::SliceIsMoving, is_moving},
};

}  // namespace

std::span<const Command> slice_motion_commands() {
    return SliceMotionCommands;
}

}  // namespace zyr
