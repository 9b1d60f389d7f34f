// Drawing a slice tree on a page.
#pragma once

#include <optional>

#include "ui/slices/slice.h"

namespace zyr {

// Lays out, sorts and draws the slice and its subtree, parents first.
void drawslice(Slice* slice, int page);

// How a slice has one of its children drawn.
struct ChildDraw {
    bool shown = true;
    std::optional<RectType> clip;  // In screen coordinates.
};

ChildDraw defaultchilddraw(const Slice& parent, int index);

}  // namespace zyr
