// Aids for finding out what is in a slice tree.
#pragma once

#include "ui/slices/slice.h"

namespace zyr {

// Logs one line for each slice of the subtree, and of the subtrees of the slice's later siblings.
void slicedebugdumptree(Slice* slice, int indent = 0);

// The points where a hunt for leaked slices can hook in: every creation, every deletion and every reset of the game.
// The player keeps no registry of live slices, so they do nothing and the check answers false.
inline void slicedebugremember(const Slice* /*slice*/) {}
inline void slicedebugforget(const Slice* /*slice*/) {}
inline void slicedebugdump(bool /*noisy*/) {}
bool slicedebugcheck(const Slice* slice);

}  // namespace zyr
