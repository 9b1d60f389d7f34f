/*
 * Moves the view over the map once a frame, by following a walker, panning a number of steps or
 * gliding to a point, and then fits it to the map's edges. The mode and its arguments live in the
 * general data, and an argument's meaning changes with the mode. Movements count down or zero
 * those arguments as they go, and so end themselves.
 */
#include "world/camera.h"

#include <cstdint>
#include <cstdlib>

#include "foundation/util.h"
#include "graphics/pages.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "world/mapgeometry.h"

namespace zyr {
namespace {

using state::gen;

constexpr XYPair ViewSize{ScreenWidth, ScreenHeight};

// Half a tile is added so that the middle of the walker's tile, not its corner, lands in the
// middle of the page.
XYPair centered_on(XYPair walker) {
    return walker - vpages[dpage]->size() / 2 + XYPair{TileSize, TileSize} / 2;
}

// The arguments are direction, steps left and pixels per step. The last step moves the view and
// stops the pan in the same call.
XYPair pan(XYPair view) {
    int& steps_left = gen[Gen::CameraArg2];
    if (steps_left > 0) {
        view = aheadxy(view, static_cast<DirectionCode>(gen[Gen::CameraArg1]), gen[Gen::CameraArg3]);
        --steps_left;
    }
    if (steps_left <= 0) set_camera_mode(CameraMode::Stopped);
    return view;
}

int glide_axis(int position, int target, int& speed) {
    // Widened because scripts can store any target, and the difference could overflow an int. From
    // 95 to 100 at speed 3 the view goes to 98, then lands on 100 and the speed becomes 0.
    if (std::abs(std::int64_t{target} - position) <= speed) {
        speed = 0;
        return target;
    }
    return position + (target > position ? speed : target < position ? -speed : 0);
}

XYPair glide(XYPair view) {
    view.x = glide_axis(view.x, gen[Gen::CameraArg1], gen[Gen::CameraArg3]);
    view.y = glide_axis(view.y, gen[Gen::CameraArg2], gen[Gen::CameraArg4]);
    // Limited before the test below, so that an axis stopped by the edge counts as finished in
    // this same frame.
    view = limitcamera(view);
    if (gen[Gen::CameraArg3] == 0 && gen[Gen::CameraArg4] == 0) set_camera_mode(CameraMode::Stopped);
    return view;
}

// Scripts can store any number as the one to follow. The camera then stays where it is.
XYPair moved_by_mode(XYPair view) {
    const int followed = gen[Gen::CameraArg1];
    switch (camera_mode()) {
        case CameraMode::FollowHero: return has_index(state::catx, followed) ? centered_on(trail_pos(followed)) : view;
        case CameraMode::FollowNpc:
            return has_index(state::npc, followed) ? centered_on(state::npc[followed].pos()) : view;
        case CameraMode::Pan: return pan(view);
        case CameraMode::Focus: return glide(view);
        default: return view;
    }
}

// A map smaller than the screen has a negative `most`, which puts it against the far edge.
int limit_axis(int position, int most, Gen glide_speed) {
    const int limited = small(large(position, 0), most);
    if (limited == position) return position;
    if (camera_mode() == CameraMode::Pan) set_camera_mode(CameraMode::Stopped);
    if (camera_mode() == CameraMode::Focus) gen[glide_speed] = 0;
    return limited;
}

}  // namespace

CameraMode camera_mode() {
    return static_cast<CameraMode>(gen[Gen::CameraMode]);
}

void set_camera_mode(CameraMode mode) {
    gen[Gen::CameraMode] = to_int(mode);
}

void setmapxy() {
    const XYPair view = limitcamera(moved_by_mode({state::mapx, state::mapy}));
    state::mapx = view.x;
    state::mapy = view.y;
}

XYPair limitcamera(XYPair position) {
    // The view's centre is wrapped rather than its corner, so the result can be negative by up to
    // half a screen.
    if (map_wraps()) return wrapxy(position + ViewSize / 2, map_size_in_pixels()) - ViewSize / 2;
    if (edge_mode() != EdgeMode::Crop) return position;
    const XYPair most = map_size_in_pixels() - ViewSize;
    return {limit_axis(position.x, most.x, Gen::CameraArg3), limit_axis(position.y, most.y, Gen::CameraArg4)};
}

// Replaces whatever mode was running. The next setmapxy takes the single step and leaves the
// camera stopped.
void setdebugpan(DirectionCode direction) {
    constexpr int Pixels = 5;
    set_camera_mode(CameraMode::Pan);
    gen[Gen::CameraArg1] = to_int(direction);
    gen[Gen::CameraArg2] = 1;
    gen[Gen::CameraArg3] = Pixels;
}

}  // namespace zyr
