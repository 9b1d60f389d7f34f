/*
 * Runs the items screen, where slots can be used, exchanged, sorted or thrown away. Each frame
 * items_menu_control() applies the input to ItemsMenuState, after which the loop renews the info
 * line if needed and paints. `marks` runs parallel to the inventory, so code that changes a slot
 * has to change its marks as well. An item that asks for a text box ends the loop, and its number
 * is returned to the caller.
 */
#include "party/screens/itemsmenu.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "foundation/util.h"
#include "gamedata/names.h"
#include "party/inventory.h"
#include "party/outofbattle.h"
#include "party/screens/itemgrid.h"
#include "party/screens/itemsorting.h"
#include "state/modalscreen.h"
#include "state/partytables.h"
#include "state/sounds.h"
#include "ui/boxes.h"
#include "ui/listdraw.h"

namespace zyr {
namespace {

using state::inventory;

// The row of commands above the inventory.
constexpr int DoneEntry = -3;
// The commands fill exactly one row of three, so inventory slot 0 begins the next row in the first
// column.
constexpr int AutosortEntry = -2;
constexpr int TrashEntry = -1;

std::string command_caption(TextSlot slot, std::string_view fallback) {
    return rpad(readglobalstring(slot, fallback), " ", InventoryCaptionLength);
}

struct ItemsMenuState {
    // `top` and `cursor` take their defaults from `first`, so the screen opens on the first
    // command.
    ItemGrid grid{.first = DoneEntry};
    std::optional<int> sel;  // The slot that has been picked up.
    InventoryMarks marks = mark_inventory();
    std::array<std::string, GridColumns> special = {command_caption(TextSlot::Done, "DONE"),
                                                    command_caption(TextSlot::Autosort, "AUTOSORT"),
                                                    command_caption(TextSlot::Trash, "TRASH")};
    std::string info;
    bool refresh = false;  // `info` is out of date.
    bool re_use = false;   // The item under the cursor is offered again in the next frame.
    int trigger_box = 0;
    bool quit = false;
};

std::string items_menu_infostr(const ItemsMenuState& menu) {
    const int cursor = menu.grid.cursor;
    if (cursor >= 0) return inventory[cursor].used ? readitemdescription(inventory[cursor].id) : "";
    // Of the commands only the trash has something to say, and only while an occupied slot is
    // picked up.
    if (cursor != TrashEntry || !menu.sel || !inventory[*menu.sel].used) return "";

    const std::string discard = readglobalstring(TextSlot::Discard, "Discard") + " " + inventory[*menu.sel].text;
    // A permanent item reads "Cannot Discard", its caption and an exclamation mark; another reads
    // just "Discard" and its caption.
    return menu.marks[*menu.sel].permanent ? readglobalstring(TextSlot::Cannot, "Cannot") + " " + discard + "!"
                                           : discard;
}

Ink entry_ink(const ItemsMenuState& menu, int entry, bool tog) {
    using enum UiColor;
    const bool on_cursor = entry == menu.grid.cursor;
    // With nothing picked up, `sel` is empty and equals no entry.
    if (entry == menu.sel) return {menu_row_color(on_cursor, false, tog), flashing_color(Highlight, tog)};

    // Commands have no marks of their own and are colored like usable items. For real slots,
    // permanent outranks usable.
    const ItemMarks marks = entry < 0 ? ItemMarks{.usable = true} : menu.marks[entry];
    if (on_cursor) return {uilook[marks.permanent ? Money : marks.usable ? Text : MenuItem], uilook[Highlight2]};
    return {uilook[marks.permanent ? SelectedDisabled : marks.usable ? MenuItem : DisabledItem]};
}

void items_menu_paint(const ItemsMenuState& menu, const ModalScreen& screen) {
    constexpr RectType ScrollRect{20, 12, 287, 168};
    const int page = screen.page();
    const ItemGrid& grid = menu.grid;
    const int rows = (last_inv_slot() + 1) / GridColumns;
    // Ten inventory rows give a height of 100, and from twenty rows on it stays at 180.
    edgeboxstyle(8, 5, 304, std::min(rows * 8 + 20, 180), 0, page);

    for (int entry = grid.top; entry <= grid.last_shown(); ++entry) {
        const std::string& caption = entry < 0 ? menu.special[entry - DoneEntry] : inventory[entry].text;
        const XYPair at = grid.position_of(entry);
        print_in(entry_ink(menu, entry, screen.tog()), caption, at.x, at.y, page);
    }

    centerfuz(ScreenMiddle, 192, 312, 16, 4, page);
    print_centered(menu.info, ScreenMiddle, 187, page);
    // The command row counts as row -1, which is why `first` is -1. The division is exact because
    // `top` begins a row.
    const MenuState scroll{.top = grid.top / GridColumns, .first = -1, .last = rows - 1, .size = ItemGrid::Rows - 1};
    draw_scrollbar(scroll, ScrollRect, 0, page);
}

void item_menu_use_item(ItemsMenuState& menu, const ModalScreen& screen) {
    const int slot = menu.grid.cursor;
    if (!inventory[slot].used) return;
    items_menu_paint(menu, screen);  // The target picker draws over it.
    const ItemUse use = use_item_in_slot(slot);
    screen.restore_backdrop();
    if (!use.used) return;

    // The slot is now empty, and without this a second press on it would still try to use it.
    if (use.consumed) menu.marks[slot].usable = false;
    menu.trigger_box = use.trigger_box;
    // With no text box to show, the same item is offered again in the next frame. That goes on
    // until the picker is cancelled or the slot is found empty, as both return before this line.
    menu.re_use = menu.refresh = use.trigger_box == 0;
}

// Something must be picked up, and use_entry() has made sure that it is not permanent. The pick-up
// ends here, so `sel` does not go on pointing at the emptied slot.
void throw_away_selected(ItemsMenuState& menu) {
    const int slot = *std::exchange(menu.sel, std::nullopt);
    if (inventory[slot].used) menusound(Gen::AcceptSound);
    inventory[slot] = {};
    update_inventory_caption(slot);
    menu.marks[slot].usable = false;
    menu.refresh = true;
}

// The first press picks a slot up. The second uses its item, or on another slot exchanges the two.
void pick_slot(ItemsMenuState& menu, const ModalScreen& screen) {
    const int slot = menu.grid.cursor;
    // Whatever happens next, the earlier pick-up is over, so an item that cannot be used is simply
    // put down again.
    const std::optional<int> picked = std::exchange(menu.sel, std::nullopt);
    if (picked == slot) {
        if (menu.marks[slot].usable) item_menu_use_item(menu, screen);
        return;
    }
    if (picked) {
        // The marks go along, so that they stay with their items.
        itemmenuswap(menu.marks, *picked, slot);
        menu.refresh = true;
    } else {
        menu.sel = slot;
    }
    menusound(Gen::AcceptSound);
}

// True when nothing else is to happen in this frame.
bool use_entry(ItemsMenuState& menu, const ModalScreen& screen) {
    switch (menu.grid.cursor) {
        case DoneEntry: menu.quit = true; return false;
        case AutosortEntry:
            menusound(items_menu_autosort(menu.marks) ? Gen::AcceptSound : Gen::CancelSound);
            return false;
        case TrashEntry:
            // A permanent item stays picked up, and the arrow keys still work in this frame.
            if (!menu.sel || menu.marks[*menu.sel].permanent) return false;
            throw_away_selected(menu);
            return true;
        default: pick_slot(menu, screen); return true;
    }
}

void items_menu_control(ItemsMenuState& menu, const ModalScreen& screen) {
    menu.refresh = false;
    // Cleared before the use, which sets it again if the item was used. Keys are not looked at in
    // such a frame.
    if (std::exchange(menu.re_use, false)) {
        item_menu_use_item(menu, screen);
        return;
    }
    if (pressed(ControlSlot::Cancel)) {
        if (menu.sel) menusound(Gen::CancelSound);
        // With a slot picked up, cancel only puts it down. The screen closes when there was
        // nothing to put down.
        menu.quit = !std::exchange(menu.sel, std::nullopt);
    }
    if (pressed(ControlSlot::Use) && use_entry(menu, screen)) return;
    if (menu.grid.follow_arrows()) menu.refresh = true;
    if (menu.grid.follow_page_keys()) menu.refresh = true;
}

}  // namespace

int items_menu() {
    ItemsMenuState menu;
    menusound(Gen::AcceptSound);
    ModalScreen screen;
    while (screen.next_frame()) {
        items_menu_control(menu, screen);
        if (menu.trigger_box > 0 || menu.quit) break;
        if (menu.refresh) menu.info = items_menu_infostr(menu);
        // Nothing is painted between two uses, since item_menu_use_item() paints the menu itself
        // before the picker opens.
        if (menu.re_use) {
            screen.drop_frame();
        } else {
            items_menu_paint(menu, screen);
        }
    }
    // When a text box follows, the screen closes without the cancel sound.
    if (menu.trigger_box == 0) menusound(Gen::CancelSound);
    clear_use_and_cancel();
    // Throwing an item away updates no tags itself, so they are brought up to date on leaving.
    field_use_updates();
    return menu.trigger_box;
}

}  // namespace zyr
