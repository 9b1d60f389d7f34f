// Reordering the children of a slice. Every sort is stable, and costs one pass when the order is already right.
#pragma once

#include "ui/slices/slice.h"

namespace zyr {

// Applies the slice's `autosort` mode.
void autosortchildren(Slice* slice);
// By `y`, not by the screen position.
void ysortchildslices(Slice* parent);
// By `sorter`, which `wipevals` then sets to 0.
void customsortchildslices(Slice* parent, bool wipevals);
// By the distance of the chosen edge from the child's alignment point.
void edgeysortchildslices(Slice* parent, SliceEdge edge);
// Does nothing when either is null. Slices with different parents are reported and left alone.
void swapsiblingslices(Slice* first, Slice* second);

}  // namespace zyr
