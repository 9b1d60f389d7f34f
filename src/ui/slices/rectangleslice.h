// Rectangle slices: a box in one of the game's box styles or in colours of its own.
#pragma once

#include <optional>

#include "ui/slices/properties.h"
#include "ui/slices/slice.h"

namespace zyr {

// A colour or a border drops the style, unless a style comes with it: then the style wins.
struct RectangleChange {
    std::optional<int> style;  // From NoBoxStyle up.
    std::optional<int> bgcol;
    std::optional<int> fgcol;
    std::optional<int> border;  // From BorderNone up.
    std::optional<RectTransType> translucent;
    std::optional<int> fuzzfactor;  // From 1 up.
};

// The style, border and fuzz start at their defaults whatever `data` says.
Slice* newrectangleslice(Slice* parent, RectangleSliceData data = {});
RectangleSliceData* getrectangleslicedata(Slice* slice);
void changerectangleslice(Slice* slice, const RectangleChange& change);
// Takes the colours and the border from the style.
void updaterectangleslicestyle(RectangleSliceData& data);

// Entries of the type table.
void drawrectangleslice(Slice& slice, int page);
void clonerectangleslice(const Slice& slice, Slice& copy);
void saverectangleslice(const Slice& slice, reload::Node* node);
void loadrectangleslice(Slice& slice, reload::Node* node);

}  // namespace zyr
