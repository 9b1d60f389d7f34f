// The inventory laid out in three columns, as the items screen and the sell screen show it.
#pragma once

#include "foundation/geometry.h"
#include "party/screens/screenparts.h"

namespace zyr {

// An entry is an inventory slot or, below 0, one of a screen's own commands.
struct ItemGrid {
    static constexpr int Rows = 21;
    static constexpr int Shown = Rows * GridColumns;

    int first = 0;  // Both this and `top` begin a row.
    int top = first;
    int cursor = first;

    int last_shown() const;
    XYPair position_of(int entry) const;

    // Each applies this frame's keys, and is true when one of them acted.
    bool follow_arrows();
    bool follow_page_keys();

private:
    void move_by_rows(int rows);
};

}  // namespace zyr
