// The table of what each type of slice does.
#pragma once

#include <optional>
#include <string_view>

#include "ui/slices/drawing.h"
#include "ui/slices/layout.h"
#include "ui/slices/properties.h"
#include "ui/slices/slice.h"

namespace zyr {

// Each is given slices of its own type only. A null one means that there is nothing to do.
struct SliceOperations {
    std::string_view name;
    Slice* (*create)(Slice* parent);
    void (*draw)(Slice& slice, int page) = nullptr;
    void (*clone)(const Slice& slice, Slice& copy) = nullptr;
    void (*save)(const Slice& slice, reload::Node* node) = nullptr;
    void (*load)(Slice& slice, reload::Node* node) = nullptr;
    void (*childrefresh)(const Slice& parent, Slice& child, std::optional<int> index) = defaultchildrefresh;
    ChildDraw (*childdraw)(const Slice& parent, int index) = defaultchilddraw;
};

constexpr bool is_slice_type(SliceType type) {
    return type >= SliceType::Root && type <= SliceType::Ellipse;
}

// The type must pass is_slice_type(), as that of every slice does.
const SliceOperations& slice_operations(SliceType type);

// The first step of every type's creator.
Slice* newslice(Slice* parent, SliceType type, SliceData data);

}  // namespace zyr
