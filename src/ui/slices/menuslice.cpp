#include "ui/slices/menuslice.h"

#include <utility>

#include "foundation/debuglog.h"
#include "foundation/util.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "ui/slices/reports.h"
#include "ui/slices/slicetypes.h"

namespace zyr {
namespace {

// A slice file keeps no properties of a menu or its items. Saving or loading one says so in the log, and the rest of
// the tree goes on.
void keep_no_properties(const reload::Node* node, const char* null_message, const char* no_properties) {
    if (!logged_if_null(node, null_message)) debug(no_properties);
}

}  // namespace

Slice* newmenuslice(Slice* parent, MenuSliceData data) {
    return newslice(parent, SliceType::Menu, data);
}

MenuSliceData* getmenuslicedata(Slice* slice) {
    return logged_if_null(slice, "GetMenuSliceData null ptr") ? nullptr : slice->data<MenuSliceData>();
}

Slice* newmenuitemslice(Slice* parent, MenuItemSliceData data) {
    data.ordinal = parent ? parent->numchildren : 0;
    return newslice(parent, SliceType::MenuItem, std::move(data));
}

MenuItemSliceData* getmenuitemslicedata(Slice* slice) {
    return logged_if_null(slice, "GetMenuItemSliceData null ptr") ? nullptr : slice->data<MenuItemSliceData>();
}

void updatemenuitemslice(Slice* slice) {
    if (logged_if_null(slice, "UpdateMenuItemSlice null ptr")) return;
    if (const auto* item = slice->data<MenuItemSliceData>()) slice->width = textwidth(item->caption);
}

void drawmenuslice(Slice& slice, int /*page*/) {
    auto& menu = std::get<MenuSliceData>(slice.slicedata);
    menu.tog = !menu.tog;
}

void savemenuslice(const Slice& /*slice*/, reload::Node* node) {
    keep_no_properties(node, "SaveMenuSlice null ptr", "SaveMenuSlice not implemented");
}

void loadmenuslice(Slice& /*slice*/, reload::Node* node) {
    keep_no_properties(node, "LoadMenuSlice null ptr", "LoadMenuSlice not implemented");
}

void drawmenuitemslice(Slice& slice, int page) {
    const auto& item = std::get<MenuItemSliceData>(slice.slicedata);
    const MenuSliceData* menu = slice.parent ? slice.parent->data<MenuSliceData>() : nullptr;
    int color = uilook[item.disabled ? UiColor::DisabledItem : UiColor::Text];
    if (menu && menu->selected == item.ordinal) color = flashing_color(UiColor::SelectedItem, menu->tog);
    edgeprint(item.caption, slice.screenx, slice.screeny, color, page);
}

void savemenuitemslice(const Slice& /*slice*/, reload::Node* node) {
    keep_no_properties(node, "SaveMenuItemSlice null ptr", "SaveMenuItemSlice not implemented");
}

void loadmenuitemslice(Slice& /*slice*/, reload::Node* node) {
    keep_no_properties(node, "LoadMenuItemSlice null ptr", "LoadMenuItemSlice not implemented");
}

}  // namespace zyr
