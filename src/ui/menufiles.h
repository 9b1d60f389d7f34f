// Reading and writing "menus.bin" and "menuitem.bin". An item record names its menu and its place there, so a menu's
// items may lie anywhere in the file.
#pragma once

#include <string>

#include "ui/menus.h"

namespace zyr {

struct MenuSet {
    std::string menufile;
    std::string itemfile;
};

// The two files of the working folder.
MenuSet working_menu_set();

// A record out of range gives an empty menu with record -1.
void loadmenudata(const MenuSet& menu_set, MenuDef& menu, int record, bool ignore_items = false);

// Adds the items of menu `record`. Corrects the general data's last item record when the file disagrees with it.
void loadmenuitems(const MenuSet& menu_set, MenuDef& menu, int record);

// Writes the menu and its items. The general data's last item record may grow, and the caller saves that.
void savemenudata(const MenuSet& menu_set, const MenuDef& menu, int record);
void savemenuitems(const MenuSet& menu_set, const MenuDef& menu, int record);

// Cached for each game. Empty for a record out of range.
std::string getmenuname(int record);
// Empties the cache of getmenuname(), as at the start of the program.
void forget_menu_names();

}  // namespace zyr
