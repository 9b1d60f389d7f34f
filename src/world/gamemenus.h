// The stack of the author's menus that are open over the map. A slot is a place in that stack, from 0 at the bottom.
// Scripts name menus and items by handles instead, which are never used twice.
#pragma once

#include <string_view>
#include <vector>

#include "ui/listcursor.h"
#include "ui/menufiles.h"
#include "ui/menus.h"

namespace zyr {

constexpr int MainMenuRecord = 0;
constexpr int BlankMenuRecord = -1;

namespace state {

// Opening or closing any menu moves the others, so hold no reference into these across a call that may do so.
extern std::vector<MenuDef> menus;
extern std::vector<MenuState> mstates;

extern MenuSet menu_set;

}  // namespace state

// -1 when none is open.
int topmenu();

// Returns the handle. Without `allow_duplicate`, a menu that is already open is only brought to the top.
int add_menu(int record, bool allow_duplicate = false);

// With the accept sound.
void open_main_menu();
bool allowed_to_open_main_menu();

// A bad slot is a script error.
void remove_menu(int slot, bool run_on_close = true);
void bring_menu_forward(int slot);

// Without their scripts.
void remove_all_menus();

bool menus_allow_gameplay();
bool menus_allow_player();

// Enables and disables the items by their tags. A cursor whose item has become hidden moves on to the next.
void check_menu_tags();

// Fits the cursor of each menu that has changed.
void update_menu_states();

void draw_open_menus(int page);

// The topmost slot that matches, or -1.
int find_menu_id(int record);
int find_menu_handle(int handle);

// An index into the menu's `items`, or -1.
int find_menu_item_handle_in_menuslot(int handle, int slot);
int find_menu_item_slot_by_string(int slot, std::string_view caption, int start, bool visible_only);

struct MenuItemPlace {
    int slot = -1;
    int index = -1;
};
MenuItemPlace find_menu_item_handle(int handle);
// The next handles are those of the first menu and item of the program.
void reset_menu_handles();

// 0 when there is no such item.
int menu_item_handle_by_slot(int slot, int index, bool visible_only = true);

// Both return the new handle. The second gives the menu's items new ones too.
int assign_menu_item_handle(MenuDefItem& item);
int assign_menu_handles(MenuDef& menu);

}  // namespace zyr
