// The slice editor: shows a tree as it is drawn, under a list of its slices from which they can be edited.
#pragma once

#include "ui/slices/editor/editstate.h"

namespace zyr {

// Edits the descendants of `edslice`, which must not be null.
void slice_editor(Slice* edslice);

// Edits the game's slice collections, starting with the first, and saves them.
void slice_editor();

// With `use_index` the user can switch collections, which frees the tree and puts another in `edslice`.
void slice_editor(SliceEditState& ses, Slice*& edslice, bool use_index);

}  // namespace zyr
