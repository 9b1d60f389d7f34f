// Slice collections: the numbered trees that a game keeps as files for its scripts to load.
#pragma once

#include <string>

#include "ui/slices/editor/editstate.h"

namespace zyr {

std::string slice_collection_filename(int group, int number);
std::string slice_editor_filename(const SliceEditState& ses);

// Is the slice, a later sibling of it or a descendant of any of these special?
bool slice_editor_forbidden_search(Slice* slice);

// The collection that the editor starts on. One that cannot be read is shown as empty, after telling the user.
OwnedSlice open_first_collection(SliceEditState& ses);
// Replaces the tree by that of the file, or by an empty one when there is no file. A file that is damaged or holds
// special slices is refused with a notice.
bool slice_editor_load(Slice*& edslice, const std::string& filename);
// An empty collection is saved by deleting its file. A failure is shown to the user.
bool slice_editor_save(Slice& edslice, const std::string& filename);

bool save_current_collection(SliceEditState& ses, Slice& edslice);
// Saves the current collection and loads another. If either fails, the current one stays.
void switch_collection(SliceEditState& ses, Slice*& edslice, int number);

// Shows a failure to the user.
bool export_slices(Slice& edslice, const std::string& filename);

}  // namespace zyr
