/*
 * Draws menus as a parent that holds the selection and items that compare their own ordinal with
 * it. The menu itself prints nothing: drawing it only flips the flag that its selected item reads
 * to choose a flashing colour. The rest creates, copies, saves and loads the data of the two
 * types.
 */
#include "ui/slices/menuslice.h"

#include <utility>

#include "foundation/util.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "ui/slices/reports.h"
#include "ui/slices/slicetypes.h"

namespace zyr {

Slice* newmenuslice(Slice* parent, MenuSliceData data) {
    return newslice(parent, SliceType::Menu, data);
}

MenuSliceData* getmenuslicedata(Slice* slice) {
    return logged_if_null(slice, "GetMenuSliceData null ptr") ? nullptr : slice->data<MenuSliceData>();
}

Slice* newmenuitemslice(Slice* parent, MenuItemSliceData data) {
    // Counted before the new slice joins its parent, so the first child gets 0 and the third 2.
    // This replaces whatever ordinal the caller passed.
    data.ordinal = parent ? parent->numchildren : 0;
    return newslice(parent, SliceType::MenuItem, std::move(data));
}

MenuItemSliceData* getmenuitemslicedata(Slice* slice) {
    return logged_if_null(slice, "GetMenuItemSliceData null ptr") ? nullptr : slice->data<MenuItemSliceData>();
}

void updatemenuitemslice(Slice* slice) {
    if (logged_if_null(slice, "UpdateMenuItemSlice null ptr")) return;
    // Drawing does not measure the caption, so the width stays as it was until this is called
    // after a change. Slices of other types are left alone.
    if (const auto* item = slice->data<MenuItemSliceData>()) slice->width = textwidth(item->caption);
}

void drawmenuslice(Slice& slice, int /*page*/) {
    auto& menu = std::get<MenuSliceData>(slice.slicedata);
    // Flips once per draw, so the pace of the flashing follows the drawing and not the game ticks.
    menu.tog = !menu.tog;
}

// A copy starts its flashing afresh, as a new menu does.
void clonemenuslice(const Slice& slice, Slice& copy) {
    copy.slicedata = MenuSliceData{.selected = std::get<MenuSliceData>(slice.slicedata).selected};
}

void savemenuslice(const Slice& slice, reload::Node* node) {
    if (logged_if_null(node, "SaveMenuSlice null ptr")) return;
    // The flashing state is left out, as it means nothing beyond the running menu.
    saveprop(node, "selected", std::get<MenuSliceData>(slice.slicedata).selected);
}

void loadmenuslice(Slice& slice, reload::Node* node) {
    if (logged_if_null(node, "LoadMenuSlice null ptr")) return;
    slice.slicedata = MenuSliceData{.selected = loadprop(node, "selected")};
}

void drawmenuitemslice(Slice& slice, int page) {
    const auto& item = std::get<MenuItemSliceData>(slice.slicedata);
    // Looked up at each draw, so an item moved under another menu follows that menu's selection at
    // once.
    const MenuSliceData* menu = slice.parent ? slice.parent->data<MenuSliceData>() : nullptr;
    int color = uilook[item.disabled ? UiColor::DisabledItem : UiColor::Text];
    // Selection goes over the disabled colour, so a disabled item still flashes when the selection
    // is on it.
    if (menu && menu->selected == item.ordinal) color = flashing_color(UiColor::SelectedItem, menu->tog);
    edgeprint(item.caption, slice.screenx, slice.screeny, color, page);
}

void clonemenuitemslice(const Slice& slice, Slice& copy) {
    copy.slicedata = std::get<MenuItemSliceData>(slice.slicedata);
}

void savemenuitemslice(const Slice& slice, reload::Node* node) {
    if (logged_if_null(node, "SaveMenuItemSlice null ptr")) return;
    const auto& item = std::get<MenuItemSliceData>(slice.slicedata);
    saveprop(node, "caption", item.caption);
    saveprop(node, "ordinal", item.ordinal);
    savepropbool(node, "disabled", item.disabled);
}

// An item from a file without an ordinal takes its place among its siblings, as a new item does. While a tree loads,
// each slice is its parent's newest child, whose place costs no walk along the siblings.
void loadmenuitemslice(Slice& slice, reload::Node* node) {
    if (logged_if_null(node, "LoadMenuItemSlice null ptr")) return;
    const bool newest = slice.parent && slice.parent->lastchild == &slice;
    // Places count from 0: the newest of three children has place 2. The slice must already be
    // linked to its parent here, or the fallback would be wrong.
    const int place = newest ? slice.parent->numchildren - 1 : indexamongsiblings(&slice);
    // A stored ordinal is kept even where it differs from the place, so a saved menu keeps
    // matching its saved selection.
    slice.slicedata = MenuItemSliceData{
        .ordinal = loadprop(node, "ordinal", place),
        .caption = loadpropstr(node, "caption"),
        .disabled = loadpropbool(node, "disabled"),
    };
}

}  // namespace zyr
