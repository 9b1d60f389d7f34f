// Copying slice trees, and storing them as tree documents: a node of named properties for each slice, with the nodes
// of its children under "children". Screen positions, handles, attachment and protection are not stored.
#pragma once

#include <string>

#include "ui/slices/properties.h"
#include "ui/slices/slice.h"

namespace zyr {

// The copies get no sort mode, sort key, extra data, handle or attachment.
OwnedSlice cloneslicetree(Slice* slice);
// Copies only the settings of the slice's type, into a new slice of the same type.
void clone_slice_data(const Slice& slice, Slice& copy);

void slicesavetonode(Slice* slice, reload::Node* node);
bool slicesavetofile(Slice* slice, const std::string& filename);

// The slice takes the stored type and properties, and the stored children after any that it has.
void sliceloadfromnode(Slice* slice, reload::Node* node);
// The file is read as the tree is built. False when it cannot be read, which leaves the slice as it was, or when a part
// of it is damaged: the slice then holds what could be read, and is best thrown away.
bool sliceloadfromfile(Slice* slice, const std::string& filename);

}  // namespace zyr
