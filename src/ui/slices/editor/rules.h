// The rows of the slice property editor: what each says, and the rule by which it edits its field.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ui/listcursor.h"
#include "ui/slices/editor/lookupnames.h"
#include "ui/slices/slice.h"

namespace zyr {

// Its type says how it is edited: not at all, as a flag, as text, or else as a number.
using EditedField =
    std::variant<std::monostate, bool*, std::string*, int*, SliceEdge*, AutoSortMode*, RectTransType*, SpriteKind*>;

// What else a row does.
struct EditGroup {
    bool pick_type = false;  // The pick_ ones open a screen on Enter or Space.
    bool pick_position = false;
    bool pick_size = false;
    bool pick_color = false;
    bool pick_lookup = false;
    bool reload_sprite = false;  // These follow a change.
    bool drop_style = false;
    bool reload_style = false;
};

struct EditRule {
    EditedField dataptr;  // Points into the slice, so a change of its type leaves this stale until the next refresh.
    int lower = 0;
    int upper = 0;
    EditGroup group;
    std::string_view helpkey;  // Without the "sliceedit_" in front.
};

// Rule i belongs to caption i.
struct PropertyRows {
    std::vector<std::string> captions;
    std::vector<EditRule> rules;
};

// The rows for the slice as it is now. Fits the cursor to them.
PropertyRows slice_edit_detail_refresh(MenuState& list, Slice& slice, const LookupNames& slicelookup);

}  // namespace zyr
