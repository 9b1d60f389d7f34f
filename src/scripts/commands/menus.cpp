// Commands for the author's menus that are open over the map, and for their items. Both are named by handles.

#include <fmt/core.h>

#include "gamedata/general.h"
#include "scripts/commands/library.h"
#include "scripts/scriptchecks.h"
#include "state/scriptvalues.h"
#include "ui/menudraw.h"
#include "world/gamemenus.h"
#include "world/menuactions.h"

namespace zyr {
namespace {

using state::menus;

// Far more than a screen can show.
constexpr int MostOpenMenus = 1000;
// Checked by addmenuitem before it adds an item.
constexpr int MostMenuItems = 20'000;                       // In all the open menus together.
constexpr std::size_t MostCaptionBytes = 16 * 1024 * 1024;  // In all the open menus together.

// False, after reporting, when a script may open no more menus.
bool room_for_menu() {
    // Called before a menu is added, so a count one below the limit still leaves room for the last
    // one.
    if (std::ssize(menus) < MostOpenMenus) return true;
    command_error(fmt::format("{} menus are open already, the most there may be", menus.size()),
                  ErrorLevel::BadOperation);
    return false;
}

// Turns a script's handle into a place in the stack. Slots shift as menus open, close and move, so
// each command looks its handle up afresh and doesn't keep the slot. An empty result means the
// command should do nothing.
std::optional<int> valid_menu(int handle) {
    const int slot = find_menu_handle(handle);
    return valid_menuslot(slot) ? std::optional(slot) : std::nullopt;
}

// The place is the menu's slot together with the item's index among the items as shown. Like a
// slot, it holds only until the menus change.
std::optional<MenuItemPlace> valid_menu_item(int handle) {
    const MenuItemPlace place = find_menu_item_handle(handle);
    return valid_menuslot_and_mislot(place.slot, place.index) ? std::optional(place) : std::nullopt;
}

bool valid_menu_id(int record) {
    return bound_arg(record, 0, state::gen[Gen::MaxMenu], "menu ID");
}

// 0 is the answer for "no such menu". Callers may pass a slot just below or above the stack,
// because the index is checked here.
int menu_handle_at(int slot) {
    return has_index(menus, slot) ? menus[slot].handle : 0;
}

// Checks nothing, so the place must come from valid_menu_item. The reference is to the menu's own
// item, and is for reading; changes go through changed_item.
MenuDefItem& item_at(MenuItemPlace place) {
    return *menus[place.slot].items[place.index];
}

// The menu in the slot, whose cursor will be fitted again before it is next drawn.
MenuDef& changed_menu(int slot) {
    // mstates runs parallel to menus, so one slot number serves both.
    state::mstates[slot].need_update = true;
    return menus[slot];
}

MenuDefItem& changed_item(MenuItemPlace place) {
    return *changed_menu(place.slot).items[place.index];
}

// The stack of menus.

void mainmenu(Args) {
    // Unlike openmenu, it doesn't hand the script the new menu's handle.
    if (room_for_menu()) add_menu(MainMenuRecord);
}

void openmenu(Args args) {
    // The ID is checked first, so a bad one is refused before the limit on menus is considered.
    if (valid_menu_id(args[0]) && room_for_menu()) state::scriptret = add_menu(args[0], args[1] != 0);
}

void createmenu(Args) {
    if (!room_for_menu()) return;
    state::scriptret = add_menu(BlankMenuRecord);
    // Relies on add_menu having put the new menu at the end of the list.
    menus.back().allow_gameplay = true;
}

void closemenu(Args args) {
    // A menu closed by a script doesn't run what it would otherwise run on closing.
    if (const auto slot = valid_menu(args[0])) remove_menu(*slot, /*run_on_close=*/false);
}

void bringmenuforward(Args args) {
    if (const auto slot = valid_menu(args[0])) bring_menu_forward(*slot);
}

void topmenu(Args) {
    // Without zyr:: the name would find this command itself. When no menu is open, the answer is
    // 0.
    state::scriptret = menu_handle_at(zyr::topmenu());
}

void bottommenu(Args) {
    state::scriptret = menu_handle_at(0);
}

// Step is -1 for the menu below and 1 for the one above. A step past either end of the stack
// answers 0.
template <int Step>
void neighbouring_menu(Args args) {
    if (const auto slot = valid_menu(args[0])) state::scriptret = menu_handle_at(*slot + Step);
}

void getmenuid(Args args) {
    if (const auto slot = valid_menu(args[0])) state::scriptret = menus[*slot].record;
}

void findmenuid(Args args) {
    if (valid_menu_id(args[0])) state::scriptret = menu_handle_at(find_menu_id(args[0]));
}

void menuisopen(Args args) {
    // Looks the handle up without valid_menu, since here a closed menu is an ordinary answer of 0.
    state::scriptret = find_menu_handle(args[0]) >= 0;
}

void readmenuint(Args args) {
    if (const auto slot = valid_menu(args[0])) state::scriptret = read_menu_int(menus[*slot], args[1]);
}

void writemenuint(Args args) {
    // Goes through changed_menu because the new value may affect the layout or the cursor.
    if (const auto slot = valid_menu(args[0])) write_menu_int(changed_menu(*slot), args[1], args[2]);
}

// Changing items.

void addmenuitem(Args args) {
    const auto slot = valid_menu(args[0]);
    if (!slot) return;
    std::ptrdiff_t items = 0;
    // Adds up the items of all the open menus, hidden ones included, since the limit covers them
    // together.
    for (const MenuDef& open : menus) items += std::ssize(open.itemlist);
    if (items >= MostMenuItems) {
        command_error(fmt::format("the open menus have {} items already, the most there may be", items),
                      ErrorLevel::BadOperation);
        return;
    }
    // Marked only after the limit is checked, so a refused item leaves the menu as it was.
    MenuDef& menu = changed_menu(*slot);
    const int position = append_menu_item(menu, "");
    // The position counts the items as authored, hence itemlist and not items. The script gets a
    // handle, which stays with the item when positions shift.
    state::scriptret = assign_menu_item_handle(*menu.itemlist[position]);
}

void deletemenuitem(Args args) {
    if (const auto place = valid_menu_item(args[0])) remove_menu_item(changed_menu(place->slot), place->index);
}

void swapmenuitems(Args args) {
    const auto first = valid_menu_item(args[0]);
    // The second handle is looked up only if the first was good, so nothing is swapped unless both
    // are.
    const auto second = first ? valid_menu_item(args[1]) : std::nullopt;
    // The items may belong to different menus, so both menus are marked for an update.
    if (second) swap_menu_items(changed_menu(first->slot), first->index, changed_menu(second->slot), second->index);
}

void readmenuitemint(Args args) {
    if (const auto place = valid_menu_item(args[0])) state::scriptret = read_menu_item_int(item_at(*place), args[1]);
}

void writemenuitemint(Args args) {
    if (const auto place = valid_menu_item(args[0])) write_menu_item_int(changed_item(*place), args[1], args[2]);
}

void getmenuitemcaption(Args args) {
    const auto place = valid_menu_item(args[0]);
    if (!place || !valid_plotstr(args[1])) return;
    // Asks for the caption through a function that also gets the menu, whereas setmenuitemcaption
    // replaces the stored text.
    state::plotstr[args[1]].s = get_menu_item_caption(item_at(*place), menus[place->slot]);
}

// Each item may be given the longest string, so all the captions share a budget.
void setmenuitemcaption(Args args) {
    const auto place = valid_menu_item(args[0]);
    if (!place || !valid_plotstr(args[1])) return;
    const std::string& caption = state::plotstr[args[1]].s;
    std::size_t held = 0;
    for (const MenuDef& open : menus) {
        for (const auto& item : open.itemlist) held += item->caption.size();
    }
    // The old caption is taken off before the new one is added, so replacing text counts only the
    // difference. With 100 bytes held, an old caption of 30 and a new one of 50 make 120. The
    // subtraction can't wrap below zero, because the old caption is part of the sum.
    if (held - item_at(*place).caption.size() + caption.size() > MostCaptionBytes) {
        command_error(
            fmt::format("the open menus would hold more than {} bytes of captions, the most", MostCaptionBytes),
            ErrorLevel::BadOperation);
        return;
    }
    changed_item(*place).caption = caption;
}

void selectmenuitem(Args args) {
    const auto place = valid_menu_item(args[0]);
    if (!place) return;
    MenuState& cursor = state::mstates[place->slot];
    // The cursor counts items as shown, which is what the place's index holds too.
    cursor.pt = place->index;
    cursor.need_update = true;
}

void usemenuitem(Args args) {
    // ChosenBy::Script tells the action that no player picked the item.
    if (const auto place = valid_menu_item(args[0])) activate_menu_item(item_at(*place), place->slot, ChosenBy::Script);
}

// Finding items. A slot counts the items as they are shown, and a true slot as they were authored.

void menuitembyslot(Args args) {
    if (const auto slot = valid_menu(args[0])) {
        // The last argument limits the search to visible items when it isn't 0, as in
        // findmenuitemcaption.
        state::scriptret = menu_item_handle_by_slot(*slot, args[1], args[2] != 0);
    }
}

// Steps through the items in the order shown, with -1 for the previous item and 1 for the next.
template <int Step>
void neighbouring_item(Args args) {
    const auto place = valid_menu_item(args[0]);
    if (place) state::scriptret = menu_item_handle_by_slot(place->slot, place->index + Step, args[1] != 0);
}

void selectedmenuitem(Args args) {
    constexpr int OfTopMenu = -1;
    // Both ways of naming the menu end in a negative slot when there is none, so the single test
    // below covers both and the return value stays as it was.
    const int slot = args[0] == OfTopMenu ? zyr::topmenu() : valid_menu(args[0]).value_or(-1);
    if (slot >= 0) state::scriptret = menu_item_handle_by_slot(slot, state::mstates[slot].pt);
}

void findmenuitemcaption(Args args) {
    const int after = args[2];
    const bool visible_only = args[3] != 0;
    const auto slot = valid_plotstr(args[1]) ? valid_menu(args[0]) : std::nullopt;
    if (!slot) return;
    // The search starts just behind the item given, so one at index 2 makes it start at 3. By
    // passing each found handle back in, a script can walk through all the items with the same
    // caption. A 0 starts at the top.
    const int start = after == 0 ? 0 : find_menu_item_handle_in_menuslot(after, *slot) + 1;
    const int index = find_menu_item_slot_by_string(*slot, state::plotstr[args[1]].s, start, visible_only);
    state::scriptret = menu_item_handle_by_slot(*slot, index, visible_only);
}

void parentmenu(Args args) {
    if (const auto place = valid_menu_item(args[0])) state::scriptret = menus[place->slot].handle;
}

void menuitemslot(Args args) {
    // The index among the items as shown, which can differ from the answer of menu_item_true_slot.
    if (const auto place = valid_menu_item(args[0])) state::scriptret = place->index;
}

void menu_item_by_true_slot(Args args) {
    const auto slot = valid_menu(args[0]);
    // A position outside the authored list leaves the return value alone.
    if (slot && has_index(menus[*slot].itemlist, args[1])) state::scriptret = menus[*slot].itemlist[args[1]]->handle;
}

void menu_item_true_slot(Args args) {
    const auto place = valid_menu_item(args[0]);
    if (!place) return;
    // Looks the shown item up in the authored order. Each shown item should be in that list too,
    // so a negative position means the two lists disagree, and it is reported as an impossible
    // state.
    const int position = trueorder(menus[place->slot], item_at(*place));
    if (position < 0) scripterr("menuitemtrueslot: dlist corruption", ErrorLevel::Impossible);
    state::scriptret = position;
}

constexpr Command MenuCommands[] = {
    {CommandId::MainMenu, mainmenu},
    {CommandId::OpenMenu, openmenu},
    {CommandId::CreateMenu, createmenu},
    {CommandId::CloseMenu, closemenu},
    {CommandId::BringMenuForward, bringmenuforward},
    {CommandId::TopMenu, topmenu},
    {CommandId::BottomMenu, bottommenu},
    {CommandId::PreviousMenu, neighbouring_menu<-1>},
    {CommandId::NextMenu, neighbouring_menu<1>},
    {CommandId::GetMenuId, getmenuid},
    {CommandId::FindMenuId, findmenuid},
    {CommandId::MenuIsOpen, menuisopen},
    {CommandId::ReadMenuInt, readmenuint},
    {CommandId::WriteMenuInt, writemenuint},
    {CommandId::AddMenuItem, addmenuitem},
    {CommandId::DeleteMenuItem, deletemenuitem},
    {CommandId::SwapMenuItems, swapmenuitems},
    {CommandId::ReadMenuItemInt, readmenuitemint},
    {CommandId::WriteMenuItemInt, writemenuitemint},
    {CommandId::GetMenuItemCaption, getmenuitemcaption},
    {CommandId::SetMenuItemCaption, setmenuitemcaption},
    {CommandId::SelectMenuItem, selectmenuitem},
    {CommandId::UseMenuItem, usemenuitem},
    {CommandId::MenuItemBySlot, menuitembyslot},
    {CommandId::PreviousMenuItem, neighbouring_item<-1>},
    {CommandId::NextMenuItem, neighbouring_item<1>},
    {CommandId::SelectedMenuItem, selectedmenuitem},
    {CommandId::FindMenuItemCaption, findmenuitemcaption},
    {CommandId::ParentMenu, parentmenu},
    {CommandId::MenuItemSlot, menuitemslot},
    {CommandId::MenuItemByTrueSlot, menu_item_by_true_slot},
    {CommandId::MenuItemTrueSlot, menu_item_true_slot},
};

}  // namespace

std::span<const Command> menu_commands() {
    return MenuCommands;
}

}  // namespace zyr
