// What the controls do in the top menu, and what its items do.
#pragma once

#include "ui/listcursor.h"
#include "ui/menus.h"

namespace zyr {

void player_menu_keys();

// True when the cursor or the view moved.
bool game_usemenu(MenuState& cursor);

enum class ChosenBy { Player, Script };

// Carries out an item of the menu in `slot`. It takes a copy, because the item may close its own menu.
// False for an item that does nothing when it is used, whose tags and closing then do not apply either.
bool activate_menu_item(MenuDefItem item, int slot, ChosenBy chooser);

}  // namespace zyr
