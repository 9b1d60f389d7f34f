/*
 * Lays out and draws a menu made of MenuDef items: its box, its scrollbar and its captions.
 * draw_menu has position_menu work out the box first and store it in menu.rect, where the later
 * steps read it. Measuring and drawing both take their text from get_menu_item_caption, so the box
 * is sized for the captions as they appear. The MenuState must have been fitted by
 * init_menu_state, since its top and size decide which items are drawn.
 */
#include "ui/menudraw.h"

#include <fmt/core.h>

#include <algorithm>
#include <optional>

#include "foundation/rounding.h"
#include "foundation/util.h"
#include "gamedata/general.h"
#include "gamedata/globaltext.h"
#include "graphics/audio/music.h"
#include "graphics/pages.h"
#include "graphics/text.h"
#include "ui/boxes.h"
#include "ui/listdraw.h"
#include "ui/menufiles.h"

namespace zyr {

// These defaults let captions be built before the slots are set: the text stays unchanged, and
// script 5 reads "[id 5]".
void (*slots::embedtext)(std::string&, int) = [](std::string&, int) {};
std::string (*slots::scriptname)(int, int) = [](int id, int) { return fmt::format("[id {}]", id); };

namespace {

constexpr int RowHeight = 10;
constexpr int StandardBorder = 8;
constexpr int RowsWithoutLimit = 18;
constexpr int FullVolumeWidth = 48;
constexpr int PlotScriptTriggers = 1;

// An entry's place in SpecialCaptions is its subtype number, so inserting one in the middle
// changes the caption of all that follow.
struct SpecialCaption {
    std::optional<TextSlot> slot;  // The global text that replaces `text`.
    // Used as it stands without a slot; otherwise handed to readglobalstring with the slot.
    std::string_view text;
    std::string_view editing_hint{};
};

// By SpecialMenuType.
constexpr SpecialCaption SpecialCaptions[] = {
    {TextSlot::Items, "Items"},
    {TextSlot::Spells, "Spells"},
    {TextSlot::Status, "Status"},
    {TextSlot::Equip, "Equip"},
    {TextSlot::Order, "Order"},
    {TextSlot::Team, "Team"},
    {TextSlot::Order, "Order", " [general bitset]"},
    {TextSlot::Map, "Map", " [if allowed by map]"},
    {TextSlot::Save, "Save", " [if allowed by map]"},
    {std::nullopt, "Load"},
    {TextSlot::Quit, "Quit"},
    {TextSlot::Volume, "Volume"},
    {TextSlot::Map, "Map"},
    {TextSlot::Save, "Save"},
};

std::string default_caption(const MenuDefItem& item, bool edit_mode) {
    switch (item.t) {
        case MenuItemType::Special: return get_special_menu_caption(item.sub_t, edit_mode);
        case MenuItemType::Menu: {
            const std::string name = getmenuname(item.sub_t);
            return name.empty() ? fmt::format("Menu {}", item.sub_t) : name;
        }
        case MenuItemType::TextBox: return fmt::format("Text Box {}", item.sub_t);
        case MenuItemType::Script: return slots::scriptname(item.sub_t, PlotScriptTriggers);
        // Other types have no caption of their own, which edit mode then shows as "[BLANK]".
        default: return "";
    }
}

int border_of(const MenuDef& menu) {
    return menu.bordersize + StandardBorder;
}

int caption_width(std::string_view caption) {
    return static_cast<int>(caption.size()) * GlyphSize;
}

int caption_x(const MenuDef& menu, std::string_view caption) {
    const RectType& box = menu.rect;
    switch (menu.align) {
        case MenuAlignStart: return box.x + border_of(menu);
        // In a box at x 10 that is 100 wide, a caption of 40 pixels starts at x 40.
        case MenuAlignCenter: return round_to_int(box.x + (box.wide - caption_width(caption)) / 2.0);
        case MenuAlignEnd: return box.x + box.wide - border_of(menu) - caption_width(caption);
        default: return 0;
    }
}

void draw_item(const MenuDef& menu, const MenuState& state, int slot, int page) {
    const MenuDefItem& item = *menu.items[slot];
    const bool on_cursor = state.active && slot == state.pt;
    // The menu's own colour gives way on the cursor row and on disabled items, so that both stay
    // recognisable. A textcolor of 0 means that the menu has none.
    const bool in_own_color = menu.textcolor != 0 && !on_cursor && !item.disabled;
    const int color = in_own_color ? menu.textcolor : menu_row_color(on_cursor, item.disabled, state.tog);

    const std::string caption = get_menu_item_caption(item, menu);
    const XYPair where = position_menu_item(menu, caption, slot - state.top);
    // The bar is drawn before the caption so that the text lies on top of it. A volume of 0.5
    // makes it 24 pixels wide.
    if (item.is_special(SpecialMenuType::Volume)) {
        const RectType bar{where.x, where.y, round_to_int(get_music_volume() * FullVolumeWidth), RowHeight};
        edgeboxstyle(bar, menu.boxstyle, page, false, true);
    }
    edgeprint(caption, where.x, where.y, color, page);
}

}  // namespace

void init_menu_state(MenuState& state, const MenuDef& menu) {
    state.first = 0;
    state.last = count_menu_items(menu) - 1;
    // A maxrows of 5 gives size 4; a maxrows of 0 gives 17.
    state.size = (menu.maxrows == 0 ? RowsWithoutLimit : menu.maxrows) - 1;
    // For an empty menu last is -1, and applying it after the lower limit leaves the cursor on -1.
    state.pt = std::min(std::max(state.pt, state.first), state.last);
    if (state.pt != -1) state.top = bound(state.top, state.pt - state.size, state.pt);
    state.top = bound(state.top, 0, std::max(state.last - state.size, 0));
}

std::string get_menu_item_caption(const MenuDefItem& item, const MenuDef& menu) {
    std::string caption = item.caption.empty() ? default_caption(item, menu.edit_mode) : item.caption;
    if (menu.edit_mode && trim(caption).empty()) caption = "[BLANK]";
    // Runs before the cut below, so max_chars limits the text after replacement.
    slots::embedtext(caption, 0);

    if (menu.max_chars <= 0 || std::ssize(caption) <= menu.max_chars) return caption;
    // With 8 characters and a max_chars of 5, a menu aligned to the end starts at character 3 and
    // keeps the last 5; the others keep the first 5.
    return caption.substr(menu.align == MenuAlignEnd ? caption.size() - menu.max_chars : 0, menu.max_chars);
}

std::string get_special_menu_caption(int subtype, bool edit_mode) {
    if (!has_index(SpecialCaptions, subtype)) return "";
    // An OrderOrTeam item borrows the Team entry's text when the game has that option on.
    const bool offers_team = subtype == to_int(SpecialMenuType::OrderOrTeam) && option(GameOption::TeamMenu);
    const SpecialCaption& entry = SpecialCaptions[offers_team ? to_int(SpecialMenuType::Team) : subtype];

    std::string caption = entry.slot ? readglobalstring(*entry.slot, entry.text) : std::string(entry.text);
    // The hint comes from the item's own subtype and not from entry, because the Team entry has
    // none.
    if (edit_mode) caption += SpecialCaptions[subtype].editing_hint;
    return caption;
}

// Gives how much of size lies before the anchor: for 100, that is 50 at the centre, 100 at the end
// and otherwise 0.
int anchor_point(int anchor, int size) {
    if (anchor == MenuAlignCenter) return size / 2;
    return anchor == MenuAlignEnd ? size : 0;
}

void position_menu(MenuDef& menu, int page) {
    const XYPair page_size = vpages[page]->size();
    const int borders = 2 * border_of(menu);

    // Hidden items widen the box too, so that it keeps its width as they come and go.
    int widest = std::max(menu.min_chars * GlyphSize, 0);
    for (const MenuDefItem* item : menu.items) {
        widest = std::max(widest, caption_width(get_menu_item_caption(*item, menu)));
    }
    int rows = count_menu_items(menu);
    if (menu.maxrows > 0) rows = std::min(rows, menu.maxrows);

    RectType& box = menu.rect;
    // The box never grows larger than the page, however long the captions are.
    box.wide = std::min(widest + borders, page_size.x);
    box.high = std::min(rows * RowHeight + borders, page_size.y);
    // The offset counts from the middle of the page. On a page 320 wide, a box of 100 with offset
    // 0 starts at 110 when anchored at its centre, and at 160 when anchored at its start.
    box.x = page_size.x / 2 - anchor_point(menu.anchor.x, box.wide) + menu.offset.x;
    box.y = page_size.y / 2 - anchor_point(menu.anchor.y, box.high) + menu.offset.y;
}

XYPair position_menu_item(const MenuDef& menu, std::string_view caption, int row) {
    return {caption_x(menu, caption), menu.rect.y + border_of(menu) + row * RowHeight};
}

void draw_scrollbar(const MenuState& state, const MenuDef& menu, int page) {
    draw_scrollbar(state, menu.rect, menu.boxstyle, page);
}

void draw_menu(MenuDef& menu, MenuState& state, int page) {
    position_menu(menu, page);
    if (!menu.no_box) edgeboxstyle(menu.rect, menu.boxstyle, page, menu.translucent);
    if (!menu.no_scrollbar) draw_scrollbar(state, menu, page);
    // Flipped once for each drawing and before the items, so they share one phase. It is kept in
    // the state, so each menu flashes independently of the others.
    state.tog ^= 1;

    // Items are placed by their slot number, so skipping a hidden one does not move up those after
    // it.
    for (int slot = std::max(state.top, 0); has_index(menu.items, slot) && slot - state.top <= state.size; ++slot) {
        if (!menu.items[slot]->hidden()) draw_item(menu, state, slot, page);
    }
}

}  // namespace zyr
