/*
 * Does the arithmetic of walking on a grid of tiles, for maps with edges and maps that wrap. A
 * Mover's `go` is subtracted from its position, so positive numbers lead left and up, and the end
 * of the walk stays put while the mover advances. wrappass has to cancel a blocked step before
 * advance is called, which knows nothing of walls, and cropmovement brings the result back onto
 * the map afterwards.
 */
#include "world/mapgeometry.h"

#include "foundation/util.h"
#include "gamedata/tilemaps.h"
#include "graphics/pages.h"
#include "state/currentmap.h"
#include "world/vehicles.h"

namespace zyr {
namespace {

constexpr int DirectionCount = 4;

// With the sign of `value`. A damaged map may have no size, and then nothing wraps.
int remainder_of(int value, int modulus) {
    return modulus > 0 ? value % modulus : value;
}

int wrapped(int value, int size) {
    // A C++ remainder keeps the sign, hence the correction: -5 in a size of 4 gives -1 and then 3.
    const int rest = remainder_of(value, size);
    return rest < 0 && size > 0 ? rest + size : rest;
}

void advance_axis(int& position, int& go, int speed) {
    // From position 100 with 20 to go at speed 8, the ticks give 92, 84 and 80, the last one cut
    // to the 4 that were left. The speed must not be negative.
    const int distance = bound(go, -speed, speed);
    position -= distance;
    go -= distance;
}

void wrap_once(int& position, int size) {
    if (position < 0) {
        position += size;
    } else if (position >= size) {
        position -= size;
    }
}

bool stop_at_edge(int& position, int& go, int size) {
    const int inside = bound(position, 0, large(size - TileSize, 0));
    if (inside == position) return false;
    position = inside;
    go = 0;
    return true;
}

int wall_bit(DirectionCode side) {
    // Relies on the wall bits standing in the order of the direction numbers.
    return PassBits::North << to_int(side);
}

bool wall_blocks(XYPair tile, DirectionCode direction, bool isveh) {
    const XYPair next = wrapaheadxy(tile, direction, 1, 1);
    const int here = readblock(state::pass, tile.x, tile.y);
    // Past the edge of a map that does not wrap there is no tile to read, so the edge acts as a
    // wall.
    const int ahead =
        state::pass.contains(next.x, next.y) ? readblock(state::pass, next.x, next.y) : PassBits::AllWalls;
    // A wall counts from either side: a step up is blocked by a north wall on this tile or a south
    // wall on the one above.
    return (here & wall_bit(direction)) != 0 || (ahead & wall_bit(turned(direction, 2))) != 0 ||
           (isveh && vehpass(state::vstate.dat.blocked_by, ahead, false));
}

XYPair next_tile(const Mover& mover) {
    // Cut to one tile, so a long walk is judged by its next tile and not by its end.
    const XYPair step{bound(mover.go.x, -TileSize, TileSize), bound(mover.go.y, -TileSize, TileSize)};
    return (mover.pos - step) / TileSize;
}

}  // namespace

DirectionCode turned(DirectionCode direction, int quarter_turns) {
    return static_cast<DirectionCode>(wrapped(to_int(direction) + quarter_turns, DirectionCount));
}

XYPair aheadxy(XYPair from, DirectionCode direction, int distance) {
    switch (direction) {
        case DirectionCode::Up: return {from.x, from.y - distance};
        case DirectionCode::Right: return {from.x + distance, from.y};
        case DirectionCode::Down: return {from.x, from.y + distance};
        case DirectionCode::Left: return {from.x - distance, from.y};
    }
    return from;
}

XYPair step_toward(DirectionCode direction) {
    return -aheadxy({}, direction, TileSize);
}

XYPair wrapxy(XYPair position, XYPair size) {
    return {wrapped(position.x, size.x), wrapped(position.y, size.y)};
}

XYPair wrapaheadxy(XYPair from, DirectionCode direction, int distance, int unitsize) {
    const XYPair ahead = aheadxy(from, direction, distance);
    return map_wraps() ? wrapxy(ahead, state::mapsizetiles * unitsize) : ahead;
}

XYPair cropposition(XYPair position, int unitsize) {
    if (map_wraps()) return wrapxy(position, state::mapsizetiles * unitsize);
    const XYPair last = (state::mapsizetiles - XYPair{1, 1}) * unitsize;
    return {bound(position.x, 0, large(last.x, 0)), bound(position.y, 0, large(last.y, 0))};
}

void advance(Mover& mover, int speed) {
    advance_axis(mover.pos.x, mover.go.x, speed);
    advance_axis(mover.pos.y, mover.go.y, speed);
}

bool cropmovement(Mover& mover) {
    const XYPair size = map_size_in_pixels();
    if (map_wraps()) {
        wrap_once(mover.pos.x, size.x);
        wrap_once(mover.pos.y, size.y);
        return false;
    }
    // Both axes are cropped before the results are joined, since || could skip a call on its
    // right.
    const bool stopped_across = stop_at_edge(mover.pos.x, mover.go.x, size.x);
    return stop_at_edge(mover.pos.y, mover.go.y, size.y) || stopped_across;
}

bool movdivis(int xygo) {
    return xygo != 0 && xygo % TileSize == 0;
}

bool starts_step(const Mover& mover) {
    return movdivis(mover.go.x) || movdivis(mover.go.y);
}

bool wrappass(Mover& mover, bool isveh) {
    using enum DirectionCode;
    const XYPair tile = mover.pos / TileSize;
    const XYPair before = mover.go;
    if (movdivis(before.y) && wall_blocks(tile, before.y > 0 ? Up : Down, isveh)) mover.go.y = 0;
    // Like the line above, this looks straight along its own axis from the same tile, so the tile
    // diagonally ahead is not tested.
    if (movdivis(before.x) && wall_blocks(tile, before.x > 0 ? Left : Right, isveh)) mover.go.x = 0;
    return mover.go != before;
}

bool wrapzonetest(int zone, const Mover& mover) {
    const XYPair tile = wrapxy(mover.pos - mover.go, map_size_in_pixels()) / TileSize;
    return !checkzoneattile(state::zmap, zone, tile.x, tile.y);
}

bool wrapcollision(const Mover& first, const Mover& second) {
    const XYPair apart = next_tile(first) - next_tile(second);
    if (!map_wraps()) return apart == XYPair{};
    return remainder_of(apart.x, state::mapsizetiles.x) == 0 && remainder_of(apart.y, state::mapsizetiles.y) == 0;
}

bool wraptouch(XYPair first, XYPair second) {
    XYPair apart = first - second;
    if (map_wraps()) {
        // The modulus is a tile short of the map, so that walkers on opposite edges touch.
        const XYPair modulus = map_size_in_pixels() - XYPair{TileSize, TileSize};
        // On a map 600 pixels wide with tiles of 20, positions 0 and 580 are 580 apart, and 580 %
        // 580 is 0, which counts as touching.
        apart = {remainder_of(apart.x, modulus.x), remainder_of(apart.y, modulus.y)};
    }
    return in_bound(apart.x, -TileSize, TileSize) && in_bound(apart.y, -TileSize, TileSize);
}

int closestwrappedpos(int coord, int screenlen, int maplen) {
    constexpr int HalfTile = TileSize / 2;
    int before_screen = remainder_of(coord, maplen) + HalfTile;
    if (before_screen >= 0) before_screen -= maplen;
    const int next_copy = before_screen + maplen;
    // Weighs how far the centres of the two copies lie beyond the right edge and the left one. For
    // 590 on a map of 600, with a screen of 320 and tiles of 20, the centres are at 600 and 0; the
    // second wins and gives -10.
    return (next_copy - screenlen < -before_screen ? next_copy : before_screen) - HalfTile;
}

XYPair framewalkabout(XYPair position) {
    const XYPair on_screen = position - XYPair{state::mapx, state::mapy};
    if (!map_wraps()) return on_screen;
    const XYPair screen = vpages[dpage]->size();
    const XYPair map = map_size_in_pixels();
    return {closestwrappedpos(on_screen.x, screen.x, map.x), closestwrappedpos(on_screen.y, screen.y, map.y)};
}

}  // namespace zyr
