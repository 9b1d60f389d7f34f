// Ellipse slices. The picture is kept, and drawn anew only when the size or the colours change.
#pragma once

#include <optional>

#include "ui/slices/properties.h"
#include "ui/slices/slice.h"

namespace zyr {

struct EllipseChange {
    std::optional<int> bordercol;
    std::optional<int> fillcol;
};

Slice* newellipseslice(Slice* parent, EllipseSliceData data = {});
void changeellipseslice(Slice* slice, const EllipseChange& change);

// Entries of the type table.
void drawellipseslice(Slice& slice, int page);
void cloneellipseslice(const Slice& slice, Slice& copy);
void saveellipseslice(const Slice& slice, reload::Node* node);
void loadellipseslice(Slice& slice, reload::Node* node);

}  // namespace zyr
