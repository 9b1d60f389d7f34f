/*
 * Moves a cursor over a three-column grid and scrolls it by whole rows. Arrow keys are checked
 * against the ends beforehand, while page keys may overshoot and are brought back by
 * move_by_rows().
 */
#include "party/screens/itemgrid.h"

#include <algorithm>

#include "graphics/input/keyboard.h"
#include "state/controls.h"
#include "state/sounds.h"

namespace zyr {

int ItemGrid::last_shown() const {
    return std::min(top + Shown - 1, last_inv_slot());
}

XYPair ItemGrid::position_of(int entry) const {
    // Entries before `top` have no position. With `top` at -3, entry 4 is place 7, in column 1 of
    // row 2, at 116, 28.
    const int place = entry - top;
    return {20 + place % GridColumns * 96, 12 + place / GridColumns * 8};
}

bool ItemGrid::follow_arrows() {
    const bool up = pressed(ControlSlot::Up) && cursor - GridColumns >= first;
    if (up) move_by_rows(-1);
    const bool down = pressed(ControlSlot::Down) && cursor + GridColumns <= last_inv_slot();
    if (down) move_by_rows(1);
    // move_within_row() stands first so that it runs even after a vertical move.
    return move_within_row(cursor) || up || down;
}

bool ItemGrid::follow_page_keys() {
    const bool up = key_pressed(Key::PageUp);
    const bool down = key_pressed(Key::PageDown);
    if (up) move_by_rows(-Rows);
    if (down) move_by_rows(Rows);
    return up || down;
}

void ItemGrid::move_by_rows(int rows) {
    menusound(Gen::CursorSound);
    // Corrections also go by whole rows, which keeps the column: from 2, a page up gives -61, and
    // with `first` at -3 that comes back to -1.
    cursor += rows * GridColumns;
    while (cursor > last_inv_slot()) cursor -= GridColumns;
    while (cursor < first) cursor += GridColumns;
    while (cursor < top) top -= GridColumns;
    while (cursor >= top + Shown) top += GridColumns;
}

}  // namespace zyr
