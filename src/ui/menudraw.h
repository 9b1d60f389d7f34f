// Captions, placement and drawing of the author's menus. All is worked out anew on every draw.
#pragma once

#include <string>
#include <string_view>

#include "ui/listcursor.h"
#include "ui/menus.h"

namespace zyr {

namespace slots {

// Expands the "${...}" codes in `text` and cuts it to `limit` characters when that is above 0. By default: no change.
extern void (*embedtext)(std::string& text, int limit);

// A script's display name. By default "[id n]".
extern std::string (*scriptname)(int id, int trigtype);

}  // namespace slots

// Fits the cursor to the menu's shown items and rows.
void init_menu_state(MenuState& state, const MenuDef& menu);

// The caption as it is shown: with the default of its type filled in, its codes expanded and its length limited.
std::string get_menu_item_caption(const MenuDefItem& item, const MenuDef& menu);
std::string get_special_menu_caption(int subtype, bool edit_mode = false);

// How far into a box of this size the anchor lies.
int anchor_point(int anchor, int size);

// Sets the menu's `rect`.
void position_menu(MenuDef& menu, int page);

// The top left corner of a caption on row `row` of the view, within the `rect` of the last position_menu.
XYPair position_menu_item(const MenuDef& menu, std::string_view caption, int row);

void draw_scrollbar(const MenuState& state, const MenuDef& menu, int page);

// Places the menu, draws it and flips the state's flash phase.
void draw_menu(MenuDef& menu, MenuState& state, int page);

}  // namespace zyr
