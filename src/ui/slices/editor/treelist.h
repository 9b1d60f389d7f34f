// The slice editor's list of a tree, a row for each slice, and the edits that are made from it.
#pragma once

#include <string>
#include <vector>

#include "ui/slices/editor/editstate.h"
#include "ui/slices/editor/lookupnames.h"

namespace zyr {

constexpr int CollectionRow = 1;

// Handle i is the slice of caption i, or null for the rows above those of the slices.
struct TreeRows {
    std::vector<std::string> captions;
    std::vector<Slice*> handles;
};

// The rows for the descendants of `edslice`. The cursor goes to the row of `cursor_seek`, if that has one.
TreeRows slice_editor_refresh(SliceEditState& ses, MenuState& list, Slice& edslice, const Slice* cursor_seek,
                              const LookupNames& slicelookup);
// The screen rectangle and the lookup name.
std::string slice_caption(const Slice& slice, const LookupNames& slicelookup);

void slice_editor_copy(SliceEditState& ses, Slice& slice);
// Puts a copy of the clipboard, if there is one, before `slice`, which must have a parent.
void slice_editor_paste(const SliceEditState& ses, Slice& slice);

// These move a slice under its previous sibling, and out to just after its parent.
void sliceadoptsister(Slice& slice);
void sliceadoptniece(Slice& slice);
// Keeps a slice that has just been moved where it was on the screen, or in a grid puts it at the corner of its cell.
void adjustslicepostonewparent(Slice& slice, const Slice& newparent);

}  // namespace zyr
