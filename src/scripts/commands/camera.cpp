// Commands that direct the camera. They only set its mode, by which it then moves frame by frame.

#include "world/camera.h"

#include "foundation/rounding.h"
#include "foundation/util.h"
#include "gamedata/general.h"
#include "scripts/commands/library.h"
#include "scripts/scriptchecks.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"

namespace zyr {
namespace {

using state::gen;

void camerafollowshero(Args args) {
    set_camera_mode(CameraMode::FollowHero);
    // The mode decides what the camera words mean. Here the first is a place in the heroes' trail,
    // for an NPC it is a slot, and for a pan it is a direction.
    gen[Gen::CameraArg1] = trail_entry(bound(args[0], 0, ActivePartySlots - 1));
}

void camerafollowsnpc(Args args) {
    const std::optional<int> slot = getnpcref(args[0]);
    // Checked before the mode is set, so a bad reference leaves the camera as it was.
    if (!slot) return;
    set_camera_mode(CameraMode::FollowNpc);
    gen[Gen::CameraArg1] = *slot;
}

void pancamera(Args args) {
    const int tiles = large(args[1], 0);
    // At least 1, because the number of steps is found by dividing by it.
    const int speed = large(args[2], 1);
    set_camera_mode(CameraMode::Pan);
    gen[Gen::CameraArg1] = bound(args[0], to_int(DirectionCode::Up), to_int(DirectionCode::Left));
    // The number of steps the pan takes. With tiles of 20, going 3 tiles at speed 6 takes 20 / 6 *
    // 3 = 10 steps. In whole numbers 20 / 6 would be 3 and the pan would stop after 9.
    gen[Gen::CameraArg2] = round_to_int(double{TileSize} / speed * tiles);
    gen[Gen::CameraArg3] = speed;
}

void focuscamera(Args args) {
    constexpr XYPair CentredTile{150, 90};
    set_camera_mode(CameraMode::Focus);
    // One speed serves both axes, and its sign is dropped.
    gen[Gen::CameraArg3] = gen[Gen::CameraArg4] = args[2] < 0 ? -args[2] : args[2];
    const XYPair target = limitcamera(XYPair{args[0], args[1]} * TileSize - CentredTile);
    gen[Gen::CameraArg1] = target.x;
    gen[Gen::CameraArg2] = target.y;
}

// Takes pixels, where focuscamera takes tiles, and moves the view at once.
void putcamera(Args args) {
    set_camera_mode(CameraMode::Stopped);
    const XYPair view = limitcamera({args[0], args[1]});
    state::mapx = view.x;
    state::mapy = view.y;
}

void camerapixelx(Args) {
    state::scriptret = state::mapx;
}

void camerapixely(Args) {
    state::scriptret = state::mapy;
}

constexpr Command CameraCommands[] = {
    {CommandId::CameraFollowsHero, camerafollowshero},
    {CommandId::CameraFollowsNpc, camerafollowsnpc},
    {CommandId::PanCamera, pancamera},
    {CommandId::FocusCamera, focuscamera},
    {CommandId::PutCamera, putcamera},
    {CommandId::CameraPixelX, camerapixelx},
    {CommandId::CameraPixelY, camerapixely},
};

}  // namespace

std::span<const Command> camera_commands() {
    return CameraCommands;
}

}  // namespace zyr
