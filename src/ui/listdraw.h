// Drawing a plain list of strings, and the scrollbar of any list.
#pragma once

#include <span>
#include <string>

#include "foundation/geometry.h"
#include "ui/listcursor.h"

namespace zyr {

struct ListLook {
    bool edge = false;        // Outlined text.
    bool hidecursor = false;  // No row is drawn as the cursor row.
    int wide = 999;           // The cursor row shows only this many characters, its last ones.
    bool highlight = false;   // A bar behind the cursor row.
    bool toggle = true;       // The cursor row flashes.
};

// Draws the visible rows, 8 pixels apart, with markup tags.
void standardmenu(std::span<const std::string> menu, const MenuState& state, int x, int y, int page,
                  const ListLook& look = {});

// The same with the rows whose element of `shaded` is not 0 in the disabled colours. Too few elements are fatal.
void standardmenu(std::span<const std::string> menu, const MenuState& state, std::span<const int> shaded, int x, int y,
                  int page, const ListLook& look = {});

// The colour of a list row. `phase` is the cursor's flash phase, 0 or 1.
int menu_row_color(bool on_cursor, bool disabled, int phase);

// The next list that flashes begins as the first one of a run does.
void reset_flash_phase();

// A bar inside the right edge of `rect`, drawn only when the list is scrolled or longer than its view.
void draw_scrollbar(const MenuState& state, RectType rect, int count, int boxstyle, int page);
void draw_scrollbar(const MenuState& state, RectType rect, int boxstyle, int page);
void draw_fullscreen_scrollbar(const MenuState& state, int boxstyle, int page);

}  // namespace zyr
