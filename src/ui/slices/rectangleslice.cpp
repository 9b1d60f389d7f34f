/*
 * Draws boxes whose colours and border are either set one by one or taken from a numbered style.
 * Setting a style only marks it as pending; its look is copied into the data by the next change or
 * draw. The drawing therefore always works from plain colours, and whoever sets the style must
 * also clear the loaded flag.
 */
#include "ui/slices/rectangleslice.h"

#include "foundation/debuglog.h"
#include "graphics/uilook.h"
#include "ui/slices/reports.h"
#include "ui/slices/slicetypes.h"

namespace zyr {
namespace {

void set_style(RectangleSliceData& data, int style) {
    data.style = style;
    data.style_loaded = false;
}

void apply_pending_style(RectangleSliceData& data) {
    // A negative style never becomes pending, so the colours set one by one stay.
    if (data.style >= 0 && !data.style_loaded) updaterectangleslicestyle(data);
}

}  // namespace

Slice* newrectangleslice(Slice* parent, RectangleSliceData data) {
    // Style, border and fuzz factor are reset whatever the caller passed; the colours and the
    // translucency are kept.
    set_style(data, NoBoxStyle);
    data.border = BorderLine;
    data.fuzzfactor = DefaultFuzz;
    return newslice(parent, SliceType::Rectangle, data);
}

RectangleSliceData* getrectangleslicedata(Slice* slice) {
    return logged_if_null(slice, "GetRectangleSliceData null ptr") ? nullptr : slice->data<RectangleSliceData>();
}

void changerectangleslice(Slice* slice, const RectangleChange& change) {
    auto* data = data_to_change<RectangleSliceData>(slice, "ChangeRectangleSlice null ptr", "a rectangle");
    if (!data) return;
    const auto override_style = [data](int& field, std::optional<int> value, int lowest) {
        // An absent value compares below any number and leaves the style alone too.
        if (value < lowest) return;
        field = *value;
        // One value of its own ends the style, but the other values taken from the style remain.
        set_style(*data, NoBoxStyle);
    };
    override_style(data->bgcol, change.bgcol, 0);
    override_style(data->fgcol, change.fgcol, 0);
    override_style(data->border, change.border, BorderNone);
    // Comes after the single values, so a valid style in the same change wins: background 5 with
    // style 2 ends with the background of style 2.
    if (change.style >= NoBoxStyle) set_style(*data, *change.style);
    if (change.translucent && change.translucent != RectTransType::Undef) data->translucent = *change.translucent;
    if (change.fuzzfactor >= 1) data->fuzzfactor = *change.fuzzfactor;
    apply_pending_style(*data);
}

void updaterectangleslicestyle(RectangleSliceData& data) {
    if (data.style >= BoxStyleCount) {
        // The colours stay as they were, and marking the style as loaded below keeps the message
        // from coming back at every draw.
        debug("bad rect style {}", data.style);
    } else if (data.style >= 0) {
        data.bgcol = uilook[box_fill_slot(data.style)];
        data.fgcol = uilook[box_edge_slot(data.style)];
        data.border = data.style;
    }
    data.style_loaded = true;
}

void drawrectangleslice(Slice& slice, int page) {
    auto& data = std::get<RectangleSliceData>(slice.slicedata);
    apply_pending_style(data);
    edgebox(slice.screenx, slice.screeny, slice.width, slice.height, data.bgcol, data.fgcol, page, data.translucent,
            data.border, data.fuzzfactor);
}

void clonerectangleslice(const Slice& slice, Slice& copy) {
    auto data = std::get<RectangleSliceData>(slice.slicedata);
    // Makes the copy take its style's colours anew from the current look when it is first drawn.
    data.style_loaded = false;
    copy.slicedata = data;
}

void saverectangleslice(const Slice& slice, reload::Node* node) {
    const auto& data = std::get<RectangleSliceData>(slice.slicedata);
    saveprop(node, "style", data.style);
    // Colours are saved beside the style, since without a style they are the only record of the
    // look.
    saveprop(node, "fg", data.fgcol);
    saveprop(node, "bg", data.bgcol);
    saveprop(node, "trans", to_int(data.translucent));
    saveprop(node, "border", data.border);
    saveprop(node, "fuzzfactor", data.fuzzfactor);
}

void loadrectangleslice(Slice& slice, reload::Node* node) {
    // A missing border, fuzz factor or style gets the same value as in a new rectangle, and
    // missing colours become 0.
    slice.slicedata = RectangleSliceData{
        .fgcol = loadprop(node, "fg"),
        .border = loadprop(node, "border", BorderLine),
        .translucent = RectTransType{loadprop(node, "trans")},
        .fuzzfactor = loadprop(node, "fuzzfactor", DefaultFuzz),
        .bgcol = loadprop(node, "bg"),
        .style = loadprop(node, "style", NoBoxStyle),
    };
}

}  // namespace zyr
