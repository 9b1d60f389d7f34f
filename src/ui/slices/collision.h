// Which slices overlap, contain one another or lie under a point. A null slice touches nothing.
#pragma once

#include "ui/slices/slice.h"

namespace zyr {

// These two go by the screen positions as they stand, without a refresh. Touching is not colliding.
bool slicecollide(const Slice* first, const Slice* second);
bool slicecollidepoint(const Slice* slice, int x, int y);

bool slicecontains(Slice* outer, Slice* inner);
// Moves `inner` to lie inside `outer` on the screen.
void sliceclamp(Slice* outer, Slice* inner);

// The child (or with `descend` the descendant) that is match number `num`, from 0. Hidden slices match; Special ones
// do not. Each match passed over takes 1 off `num`, so starting from -1 counts them all.
Slice* findslicecollision(Slice* parent, const Slice* slice, int& num, bool descend);
Slice* findsliceatpoint(Slice* parent, int x, int y, int& num, bool descend);

}  // namespace zyr
