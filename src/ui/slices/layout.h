// Where a slice lies on the screen: alignment, anchors, filling and paddings.
#pragma once

#include <optional>

#include "ui/slices/slice.h"

namespace zyr {

// Stands for the whole screen in the layout of slices that have no parent or are attached to the screen.
Slice& screenslice();

// The slice within which this one is placed. Drawing, clipping and sorting still go by its real parent.
Slice* getslicedrawattachparent(const Slice* slice);

// The screen coordinate of the point of `alignto` that the slice's position is measured from.
int slicexalign(const Slice* slice, const Slice* alignto);
int sliceyalign(const Slice* slice, const Slice* alignto);
// The same within a grid's first cell.
int gridslicexalign(const Slice* slice, const Slice* alignto, int cell_width);
int gridsliceyalign(const Slice* slice, const Slice* alignto, int cell_height);

// Offsets from the slice's left or top edge.
int slicexanchor(const Slice* slice);
int sliceyanchor(const Slice* slice);
int sliceedgex(const Slice* slice, SliceEdge edge);
int sliceedgey(const Slice* slice, SliceEdge edge);

// Brings the screen position up to date between draws. A slice placed directly on the screen keeps that of its last
// draw, which scripts rely on.
void refreshslicescreenpos(Slice* slice);

// A part of a slice that holds children: all of it, or one cell of a grid. `x` and `y` count from its top-left corner.
using SliceCell = RectType;

inline SliceCell whole_slice(const Slice& slice) {
    return {0, 0, slice.width, slice.height};
}
// The screen rectangle of the cell less the parent's paddings.
RectType padded_area(const Slice& parent, SliceCell cell);
// Sets the child's screen position, and its size when it fills.
void place_in_cell(const Slice& parent, SliceCell cell, Slice& child);

// Has `parent` place the child as its type does. A caller that knows the child's index among its siblings spares a
// grid the counting.
void refresh_child(const Slice& parent, Slice& child, std::optional<int> index = {});
void defaultchildrefresh(const Slice& parent, Slice& child, std::optional<int> index);

}  // namespace zyr
