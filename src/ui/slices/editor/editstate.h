// What the screens of the slice editor share.
#pragma once

#include <algorithm>
#include <array>
#include <string>

#include "ui/listdraw.h"
#include "ui/slices/slice.h"

namespace zyr {

// Lasts for one run of the editor.
struct SliceEditState {
    int collection_number = 0;
    int collection_group_number = 0;
    std::string superseded_file;  // A file of the older naming, to be deleted once its collection has been saved.
    bool unread_file = false;     // The current collection's file could not be read, so an empty tree keeps it.
    bool use_index = false;       // Collection mode: the list has a row that steps through the collections.
    int last_non_slice = 0;       // The last row before those of the slices.
    XYPair saved_pos;             // The editor borrows the position and size of the edited root.
    XYPair saved_size;
    OwnedSlice clipboard;
    bool hide_menu = false;
};

// The types that the editor may create or import, in the order in which it offers them.
constexpr std::array EditableSliceTypes{SliceType::Container, SliceType::Rectangle, SliceType::Sprite,
                                        SliceType::Text,      SliceType::Grid,      SliceType::Ellipse};

// The place in that list, or -1.
inline int editable_type_index(SliceType type) {
    const auto* found = std::ranges::find(EditableSliceTypes, type);
    return found != EditableSliceTypes.end() ? found - EditableSliceTypes.begin() : -1;
}

// One of the engine's own, which may be neither copied nor imported.
inline bool is_special_slice(const Slice& slice) {
    return slice.lookup < 0 || editable_type_index(slice.slicetype) < 0;
}

// For the lists that lie over the tree.
constexpr ListLook OverlaidList{.edge = true, .highlight = true};

}  // namespace zyr
