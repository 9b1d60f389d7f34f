// Positions and steps on a map that either ends at its edges or wraps around them.
#pragma once

#include "foundation/geometry.h"
#include "gamedata/direction.h"

namespace zyr {

// A hero or an NPC on the move, in pixels. `go` is what is left of the walk: it ends at `pos` - `go`.
struct Mover {
    XYPair pos;
    XYPair go;
};

// Clockwise for a positive number of quarter turns.
DirectionCode turned(DirectionCode direction, int quarter_turns);

// A number that is no direction goes nowhere.
XYPair aheadxy(XYPair from, DirectionCode direction, int distance);

// The `go` of one step.
XYPair step_toward(DirectionCode direction);

// Into 0 .. size - 1 on each axis.
XYPair wrapxy(XYPair position, XYPair size);

// `unitsize` is 1 for tiles and TileSize for pixels. The first wraps where the map does; the second clamps elsewhere.
XYPair wrapaheadxy(XYPair from, DirectionCode direction, int distance, int unitsize);
XYPair cropposition(XYPair position, int unitsize);

// Walks for one tick, and never past the end of the walk.
void advance(Mover& mover, int speed);

// Keeps the mover on the map. True when an edge stopped it.
bool cropmovement(Mover& mover);

// Whether a step from tile to tile is just beginning, which is the only time that anything can block it.
bool movdivis(int xygo);
bool starts_step(const Mover& mover);

// Cancels the step if a wall is in its way, or for `isveh` a tile that blocks the vehicle. True when it did.
bool wrappass(Mover& mover, bool isveh);

// Whether the walk ends outside the zone.
bool wrapzonetest(int zone, const Mover& mover);

// Whether the two are heading for the same tile.
bool wrapcollision(const Mover& first, const Mover& second);

// Whether the two pixel positions are at most a tile apart on both axes.
bool wraptouch(XYPair first, XYPair second);

// Of the copies of a coordinate on a wrapping map, the one that is nearest the screen.
int closestwrappedpos(int coord, int screenlen, int maplen);

// Where a walker at that map pixel is drawn on the screen.
XYPair framewalkabout(XYPair position);

}  // namespace zyr
