/*
 * Keeps the stack of open menus and their cursors in two vectors that run in parallel, where the
 * last entry is the top menu and the active one. Whatever adds, moves or removes a menu must do
 * the same to its cursor and then mark the top one active again. Slots shift as menus come and go,
 * so lasting references go by handle and are looked up again. Tag changes disable or enable items,
 * re-sort the menu and flag its cursor to be fitted later.
 */
#include "world/gamemenus.h"

#include <fmt/core.h>

#include <algorithm>

#include "gamedata/tagstore.h"
#include "scripts/runscript.h"
#include "scripts/scripterr.h"
#include "state/currentmap.h"
#include "state/sounds.h"
#include "ui/menudraw.h"
#include "world/textbox.h"

namespace zyr {

std::vector<MenuDef> state::menus;
std::vector<MenuState> state::mstates;
MenuSet state::menu_set;

namespace {

using state::menus;
using state::mstates;

// Both counters are raised before use, so the first handle is 1 and 0 is free to mean none.
int last_menu_handle = 0;
int last_item_handle = 0;

// Compares addresses, so exactly one cursor becomes active. With no menus the loop body never
// runs, and back() is not called on an empty vector.
void activate_top_menu() {
    for (MenuState& cursor : mstates) cursor.active = &cursor == &mstates.back();
}

bool check_slot(int slot, std::string_view caller) {
    if (has_index(menus, slot)) return true;
    scripterr(fmt::format("{}: invalid slot {}", caller, slot), ErrorLevel::Bound);
    return false;
}

// Searches from the top down and runs off to -1 if nothing matches or no menu is open.
int topmost_with(int MenuDef::*field, int value) {
    int slot = topmenu();
    while (slot >= 0 && menus[slot].*field != value) --slot;
    return slot;
}

bool should_be_disabled(const MenuDefItem& item) {
    return !istag(item.tag1, true) || !istag(item.tag2, true) ||
           (item.t == MenuItemType::Caption && item.sub_t == DisabledCaption) ||
           (item.is_special(SpecialMenuType::MapIfAllowed) && state::gmap[GMap::MinimapAllowed] == 0) ||
           (item.is_special(SpecialMenuType::SaveIfAllowed) && state::gmap[GMap::SavingAllowed] == 0);
}

// The row of the item, or if it is hidden of the next one that is shown, or else the last row.
int row_at_or_after(const MenuDef& menu, const MenuDefItem& item) {
    // Counts the shown items before this one. In A, B, C with B hidden, B gives 1, which is the
    // row of C. If C were hidden too, the count of 1 would be cut to row 0.
    const auto before = menu.itemlist.begin() + trueorder(menu, item);
    const auto row = std::count_if(menu.itemlist.begin(), before, [](const auto& each) { return !each->hidden(); });
    return std::min(static_cast<int>(row), count_menu_items(menu) - 1);
}

void check_tags_of(MenuDef& menu, MenuState& cursor) {
    bool changed = false;
    for (MenuDefItem* item : menu.items) {
        const bool disabled = should_be_disabled(*item);
        // Stores the new state and compares it with the old in one go. Every item must be visited,
        // so the loop does not stop at the first change.
        changed |= std::exchange(item->disabled, disabled) != disabled;
    }
    if (!changed) return;

    // Remembered by address before sorting, because afterwards the same index may hold another
    // item.
    const MenuDefItem* under_cursor = has_index(menu.items, cursor.pt) ? menu.items[cursor.pt] : nullptr;
    sortmenuitems(menu);
    if (under_cursor != nullptr) cursor.pt = row_at_or_after(menu, *under_cursor);
    cursor.need_update = true;
}

}  // namespace

int topmenu() {
    return static_cast<int>(menus.size()) - 1;
}

int add_menu(int record, bool allow_duplicate) {
    // Blank menus have a negative record and are exempt, so several can be open at once.
    if (const int slot = find_menu_id(record); slot >= 0 && record >= 0 && !allow_duplicate) {
        bring_menu_forward(slot);
        return menus.back().handle;
    }
    MenuDef& menu = menus.emplace_back();
    if (record == BlankMenuRecord) {
        clearmenudata(menu);
    } else {
        loadmenudata(state::menu_set, menu, record);
    }
    // Menu and cursor must both be in place before the calls below, which walk the two vectors by
    // the same slot. None of those calls adds or removes a menu, so `menu` stays valid.
    init_menu_state(mstates.emplace_back(), menu);
    activate_top_menu();
    check_menu_tags();
    return assign_menu_handles(menu);
}

void open_main_menu() {
    add_menu(MainMenuRecord);
    menusound(Gen::AcceptSound);
}

bool allowed_to_open_main_menu() {
    // Any open menu can forbid the main menu, not just the top one.
    return find_menu_id(MainMenuRecord) < 0 && std::ranges::none_of(menus, &MenuDef::prevent_main_menu);
}

void remove_menu(int slot, bool run_on_close) {
    if (!check_slot(slot, "remove_menu")) return;
    bring_menu_forward(slot);
    if (menus.back().advance_textbox) {
        // The box's actions may open and close menus, this one included.
        const int handle = menus.back().handle;
        advance_text_box();
        // The old slot may now belong to another menu, so it is found again by handle. If it is
        // gone, the actions have closed it already and nothing is left to do.
        slot = find_menu_handle(handle);
        if (slot < 0) return;
        bring_menu_forward(slot);
    }
    // Started while the menu is still on the stack, as its data is gone after the pop.
    if (run_on_close && menus.back().on_close != 0) start_script(menus.back().on_close, triggers::MenuClose);
    menus.pop_back();
    mstates.pop_back();
    activate_top_menu();
}

void bring_menu_forward(int slot) {
    if (!check_slot(slot, "bring_menu_forward")) return;
    // The others keep their order: bringing slot 1 forward turns 0, 1, 2, 3 into 0, 2, 3, 1. Both
    // vectors need the same rotation, or cursors would end up with the wrong menus.
    std::rotate(menus.begin() + slot, menus.begin() + slot + 1, menus.end());
    std::rotate(mstates.begin() + slot, mstates.begin() + slot + 1, mstates.end());
    activate_top_menu();
}

void remove_all_menus() {
    // Removing one menu can close others through a text box, so the next slot is capped at the
    // current top. It also drops by at least one each time, so the loop ends even if new menus are
    // opened.
    for (int slot = topmenu(); slot >= 0; slot = std::min(slot - 1, topmenu())) remove_menu(slot, false);
}

bool menus_allow_gameplay() {
    return menus.empty() || menus.back().allow_gameplay;
}

bool menus_allow_player() {
    return menus.empty() || !menus.back().suspend_player;
}

void check_menu_tags() {
    if (menus.empty()) return;  // As it most often is while a script works, and a tag change calls this each time.
    for (int slot = 0; slot <= topmenu(); ++slot) check_tags_of(menus[slot], mstates[slot]);
    update_menu_states();
}

void update_menu_states() {
    for (int slot = 0; slot <= topmenu(); ++slot) {
        // Clears the flag as it reads it, so that a cursor is fitted once per change.
        if (std::exchange(mstates[slot].need_update, false)) init_menu_state(mstates[slot], menus[slot]);
    }
}

void draw_open_menus(int page) {
    update_menu_states();
    // From the bottom up, so that the top menu is drawn over the rest.
    for (int slot = 0; slot <= topmenu(); ++slot) draw_menu(menus[slot], mstates[slot], page);
}

int find_menu_id(int record) {
    return topmost_with(&MenuDef::record, record);
}

int find_menu_handle(int handle) {
    return topmost_with(&MenuDef::handle, handle);
}

int find_menu_item_handle_in_menuslot(int handle, int slot) {
    if (!has_index(menus, slot)) return -1;
    const auto& items = menus[slot].items;
    const auto found = std::ranges::find(items, handle, &MenuDefItem::handle);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

int find_menu_item_slot_by_string(int slot, std::string_view caption, int start, bool visible_only) {
    if (!has_index(menus, slot)) return -1;
    const MenuDef& menu = menus[slot];
    // A negative `start` searches from the first item, and one past the end finds nothing.
    for (int index = std::max(start, 0); index < std::ssize(menu.items); ++index) {
        const MenuDefItem& item = *menu.items[index];
        if (!(visible_only && item.hidden()) && get_menu_item_caption(item, menu) == caption) return index;
    }
    return -1;
}

MenuItemPlace find_menu_item_handle(int handle) {
    for (int slot = 0; slot <= topmenu(); ++slot) {
        if (const int index = find_menu_item_handle_in_menuslot(handle, slot); index >= 0) return {slot, index};
    }
    return {};
}

int menu_item_handle_by_slot(int slot, int index, bool visible_only) {
    if (!has_index(menus, slot) || !has_index(menus[slot].items, index)) return 0;
    const MenuDefItem& item = *menus[slot].items[index];
    return visible_only && item.hidden() ? 0 : item.handle;
}

int assign_menu_item_handle(MenuDefItem& item) {
    return item.handle = ++last_item_handle;
}

// Handles the menu and its items had before no longer find them.
int assign_menu_handles(MenuDef& menu) {
    for (MenuDefItem* item : menu.items) assign_menu_item_handle(*item);
    return menu.handle = ++last_menu_handle;
}

// Numbering restarts at 1, so a menu still open could then share its handle with a new one.
void reset_menu_handles() {
    last_menu_handle = last_item_handle = 0;
}

}  // namespace zyr
