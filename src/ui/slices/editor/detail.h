// The property editor of one slice, and the small screens that it opens.
#pragma once

#include <optional>

#include "ui/slices/editor/editstate.h"
#include "ui/slices/editor/rules.h"

namespace zyr {

// `root` is the tree drawn behind the rows. A null slice opens nothing.
void slice_edit_detail(Slice* slice, SliceEditState& ses, Slice& root, LookupNames& slicelookup);

// One frame of keys on the row that has this rule. True when the rows must be built again.
bool slice_edit_detail_keys(const EditRule& rule, Slice& slice, Slice& root, LookupNames& slicelookup);

// Moves a position or a size with the arrow keys, without limits.
void slice_editor_xy(int& x, int& y, const Slice& focus, Slice& root);

// Offers the editable types. Nothing when cancelled.
std::optional<SliceType> slice_edit_detail_browse_slicetype(SliceType current = SliceType::Container);

// The next slice opens on its first row, as in a new run.
void reset_slice_edit_detail_row();

}  // namespace zyr
