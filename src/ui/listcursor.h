// The cursor of every list on screen, how the keys move it, and the key tests that the widgets share.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/input/scancodes.h"

namespace zyr {

struct MenuState {
    bool active = false;
    int pt = 0;     // The cursor row, or -1 when no row can take it.
    int top = 0;    // The first visible row.
    int first = 0;  // The cursor stays within first..last.
    int last = 0;
    int size = 0;              // Visible rows minus one.
    bool need_update = false;  // The list has changed: its owner calls init_menu_state and clears this.
    int tog = 0;               // Flash phase, 0 or 1.
};

// A row of a plain list.
struct SimpleMenu {
    std::string text;
    bool enabled = false;
    int col = 0;
    int dat = 0;  // For the list's owner.
};

// A minus sign was typed on a number that is 0 and waits for a digit. Moving a list cursor forgets it.
extern bool negative_zero;

// `col` -1 is the default text colour; `where` -1 adds a row, anything else replaces one.
void append_simplemenu_item(std::vector<SimpleMenu>& menu, std::string_view caption, bool enabled = true, int col = -1,
                            int dat = 0, int where = -1);

// Fits the state to the list. With `pickenabled` a cursor on a disabled row goes to the first enabled one.
void init_menu_state(MenuState& state, std::span<const SimpleMenu> menu, bool pickenabled = true);

// Scrolls the least distance that shows the cursor.
void clamp_menu_state(MenuState& state);

// Applies this tick's step keys (which wrap), Page Up, Page Down, Home and End. True when the cursor or the view moved.
bool usemenu(int& pt, int& top, int first, int last, int size, Key deckey = Key::Up, Key inckey = Key::Down);
bool usemenu(MenuState& state, Key deckey = Key::Up, Key inckey = Key::Down);

// The same, skipping the rows that are not enabled.
bool usemenu(MenuState& state, std::span<const SimpleMenu> menudata, Key deckey = Key::Up, Key inckey = Key::Down);
bool usemenu(MenuState& state, std::span<const int> enabled, Key deckey = Key::Up, Key inckey = Key::Down);

// The same keys for a list without a cursor: only `top` moves.
bool scrollmenu(MenuState& state, Key deckey = Key::Up, Key inckey = Key::Down);

// These count a key's auto-repeat as a press.
bool enter_or_space();
bool copy_keychord();
bool paste_keychord();

}  // namespace zyr
