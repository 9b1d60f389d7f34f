/*
 * Moves list cursors key by key through tables of expected positions, then draws one list and
 * looks at the picture. In a list, last is the index of the final row and size is one less than
 * the number of rows in view, so the lowest position of top is last - size.
 */
#include <gmock/gmock.h>

#include "gamedata/uicolors.h"
#include "graphics/allmodex.h"
#include "graphics/pages.h"
#include "support/testscreen.h"
#include "ui/listcursor.h"
#include "ui/listdraw.h"

namespace zyr {
namespace {

struct Move {
    Key key;
    int pt;
    int top;
};

// The state carries over, so each row of a table starts where the one before it ended. `use` must
// return true exactly when pt or top changed, which has to be worked out before it runs.
template <typename UseMenu>
void expect_moves(MenuState state, std::initializer_list<Move> moves, UseMenu use) {
    TestScreen screen;
    for (const Move& move : moves) {
        const bool moves_at_all = move.pt != state.pt || move.top != state.top;
        screen.tick({move.key});
        EXPECT_EQ(use(state), moves_at_all);
        EXPECT_EQ(std::pair(state.pt, state.top), std::pair(move.pt, move.top)) << "move " << &move - moves.begin();
    }
}

TEST(ListCursor, StepsWrapAndPagesStopAtTheEnds) {
    const auto use = [](MenuState& state) { return usemenu(state); };
    // Five rows are in view, so top goes no further than 9 - 4 = 5. A page moves the cursor by
    // size: from 9 to 5, or from 0 to 4.
    expect_moves({.last = 9, .size = 4},
                 {{Key::Up, 9, 5},
                  {Key::PageDown, 9, 5},
                  {Key::PageUp, 5, 5},
                  {Key::Home, 0, 0},
                  {Key::PageDown, 4, 0},
                  {Key::Down, 5, 1},
                  {Key::End, 9, 5},
                  {Key::Down, 0, 0}},
                 use);
    // An empty list puts both at -1, and the second key finds nothing to change.
    expect_moves({.last = -1, .size = 4}, {{Key::Down, -1, -1}, {Key::Up, -1, -1}}, use);
}

TEST(ListCursor, SkipsDisabledRowsAndShowsThoseAhead) {
    std::vector enabled{0, 1, 0, 0, 1, 0};
    const auto use = [&](MenuState& state) { return usemenu(state, enabled); };
    // Only rows 1 and 4 can be chosen. Down skips to 4 but sets top to 3, so that the disabled row
    // 5 beyond it can also be seen.
    expect_moves({.pt = 1, .last = 5, .size = 2},
                 {{Key::Down, 4, 3},
                  {Key::PageUp, 1, 0},
                  {Key::PageUp, 1, 1},
                  {Key::PageDown, 4, 3},
                  {Key::Home, 1, 1},
                  {Key::End, 4, 2}},
                 use);
    // With no row to go to, the cursor stays put instead of searching forever.
    enabled.assign(6, 0);
    expect_moves({.pt = 1, .last = 5, .size = 2}, {{Key::Down, 1, 0}}, use);
}

TEST(ListCursor, ScrollsWithoutACursor) {
    // pt stays 0 and only top moves: single steps wrap between 0 and 9 - 3 = 6, while pages stop
    // there.
    expect_moves({.last = 9, .size = 3},
                 {{Key::Up, 0, 6}, {Key::PageUp, 0, 3}, {Key::End, 0, 6}, {Key::PageDown, 0, 6}, {Key::Down, 0, 0}},
                 [](MenuState& state) { return scrollmenu(state); });
}

TEST(ListCursor, StartsOnTheFirstEnabledRow) {
    std::vector<SimpleMenu> rows;
    MenuState state;
    init_menu_state(state, rows);
    EXPECT_EQ(state.pt, -1);

    for (const bool enabled : {false, false, false, true, true}) append_simplemenu_item(rows, "Row", enabled);
    init_menu_state(state, rows);
    EXPECT_THAT((std::array{state.pt, state.top, state.last, state.size}), testing::ElementsAre(3, 0, 4, 20));
}

TEST(PlainList, DrawsTheRowsInViewAndTheTailOfTheCursorRow) {
    TestScreen screen;
    defaultuicolors(uilook);
    const std::vector<std::string> rows{"Above", "Plain", "Shaded", "The cursor", "Below"};
    // Six characters are 48 pixels wide. The cursor row is too long for that and shows its end,
    // "cursor", at x = 16. It is the third row from top, so y = 8 + 2 * 8 = 24, and the highlight
    // reaches pixel 47 of the row.
    standardmenu(rows, {.pt = 3, .top = 1, .last = 4, .size = 2}, std::array{0, 0, 1, 0, 0}, 16, 8, 0,
                 {.wide = 6, .highlight = true, .toggle = false});
    standardmenu({}, {.pt = -1, .top = -1, .last = -1, .size = 2}, 0, 0, 0);
    // The lists are drawn on page 0, and the picture holds them only once that page is shown.
    setvispage(0);

    EXPECT_FALSE(screen.shows("Above") || screen.shows("Below"));
    EXPECT_EQ(screen.shown().find_text("Plain").value().colour, uilook[UiColor::MenuItem]);
    EXPECT_EQ(screen.shown().find_text("Shaded").value().colour, uilook[UiColor::DisabledItem]);
    const FoundText cursor = screen.shown().find_text("cursor").value();
    EXPECT_EQ(cursor.position, (XYPair{16, 24}));
    EXPECT_EQ(cursor.colour, uilook[UiColor::SelectedItem]);
    EXPECT_EQ(screen.pixel(16 + 47, 24), uilook[UiColor::Highlight]);
}

}  // namespace
}  // namespace zyr
