/*
 * Draws a list of strings and the scrollbar of a list from a MenuState that it only reads, so the
 * cursor must have been moved and fitted before. Both forms of standardmenu end in draw_rows,
 * which picks each row's colour through menu_row_color. The flash phase is kept here and not in
 * the state, and flips once for each call that draws with look.toggle set.
 */
#include "ui/listdraw.h"

#include <algorithm>

#include "foundation/errors.h"
#include "foundation/rounding.h"
#include "graphics/pages.h"
#include "graphics/primitives.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "ui/boxes.h"

namespace zyr {
namespace {

constexpr int RowHeight = 8;
constexpr int ScrollbarWidth = 4;
constexpr int ScrollbarInset = 2;

// One phase serves every list that flashes.
int flash_phase = 0;

// The phase flips before it is returned, so the first list after reset_flash_phase gets 1.
int next_flash_phase() {
    flash_phase ^= 1;
    return flash_phase;
}

// Cuts the cursor row's caption to its last characters and draws the bar behind it.
std::string_view prepare_cursor_row(std::string_view caption, XYPair where, int page, const ListLook& look) {
    // With 12 characters and a wide of 10, the first 2 go. Taking the smaller of the two lengths
    // keeps the unsigned subtraction from wrapping when the caption is shorter than wide.
    caption.remove_prefix(caption.size() - std::min<std::size_t>(caption.size(), std::max(look.wide, 0)));
    if (look.highlight) {
        // An empty caption has no width of its own, so its bar takes the full allowed width, cut
        // at the screen's.
        const int width = caption.empty() ? std::min(look.wide * GlyphSize, ScreenWidth)
                                          : static_cast<int>(caption.size()) * GlyphSize;
        rectangle(where.x, where.y, width, RowHeight, uilook[UiColor::Highlight], page);
    }
    return caption;
}

// `shaded` is empty when no row is.
void draw_rows(std::span<const std::string> menu, const MenuState& state, std::span<const int> shaded, XYPair corner,
               int page, const ListLook& look) {
    const int phase = look.toggle ? next_flash_phase() : 0;
    // With first at 0 this is -1, a row that the loop below never reaches.
    const int cursor = look.hidecursor ? state.first - 1 : state.pt;
    // The list's own length is a limit too, so a state that still describes a longer list does not
    // index past the end.
    const int last_row = std::min({state.top + state.size, state.last, static_cast<int>(menu.size()) - 1});

    for (int row = std::max(state.top, 0); row <= last_row; ++row) {
        const XYPair where = corner + XYPair{0, (row - state.top) * RowHeight};
        std::string_view caption = menu[row];
        if (row == cursor) caption = prepare_cursor_row(caption, where, page, look);

        const int color = menu_row_color(row == cursor, !shaded.empty() && shaded[row] != 0, phase);
        if (look.edge) {
            edgeprint(caption, where.x, where.y, color, page, true);
        } else {
            textcolor(color, 0);
            printstr(caption, where.x, where.y, page, true);
        }
    }
}

}  // namespace

void standardmenu(std::span<const std::string> menu, const MenuState& state, int x, int y, int page,
                  const ListLook& look) {
    draw_rows(menu, state, {}, {x, y}, page, look);
}

void standardmenu(std::span<const std::string> menu, const MenuState& state, std::span<const int> shaded, int x, int y,
                  int page, const ListLook& look) {
    // draw_rows indexes shaded by row without a check of its own, so this must come first.
    if (shaded.size() < menu.size()) fatalerror("standardmenu: shaded() too small");
    draw_rows(menu, state, shaded, {x, y}, page, look);
}

int menu_row_color(bool on_cursor, bool disabled, int phase) {
    if (on_cursor) return flashing_color(disabled ? UiColor::SelectedDisabled : UiColor::SelectedItem, phase != 0);
    return uilook[disabled ? UiColor::DisabledItem : UiColor::MenuItem];
}

void draw_scrollbar(const MenuState& state, RectType rect, int count, int boxstyle, int page) {
    const int rows_above = state.top - state.first;
    const int rows_shown = state.size + 1;
    // A count of 0 must not reach the division below. A scrolled list keeps its bar even if all
    // its rows would fit.
    if (count <= 0 || (rows_above <= 0 && count <= rows_shown) || !is_box_style(boxstyle)) return;

    // In a rect at x 0 that is 100 wide, the bar covers x 94 to 97 and leaves 2 pixels free at the
    // right.
    const RectType sbar{rect.x + rect.wide - ScrollbarInset - ScrollbarWidth, rect.y + ScrollbarInset, ScrollbarWidth,
                        rect.high - 2 * ScrollbarInset};
    rectangle(sbar.x, sbar.y, sbar.wide, sbar.high, uilook[UiColor::Background], page);

    // On a last page that is not full, the thumb runs past the end of the track.
    const double row_height = static_cast<double>(sbar.high) / count;
    // With a track 100 high, 40 rows, 10 of them above the view and 20 shown, a row takes 2.5
    // pixels: the thumb starts 25 down and is 50 high.
    const RectType slider{sbar.x, sbar.y + round_to_int(row_height * rows_above), sbar.wide,
                          round_to_int(row_height * rows_shown)};
    rectangle(slider.x, slider.y, slider.wide, slider.high, uilook[box_edge_slot(boxstyle)], page);
}

void draw_scrollbar(const MenuState& state, RectType rect, int boxstyle, int page) {
    draw_scrollbar(state, rect, state.last - state.first + 1, boxstyle, page);
}

void draw_fullscreen_scrollbar(const MenuState& state, int boxstyle, int page) {
    draw_scrollbar(state, RectType{0, 0, ScreenWidth, ScreenHeight}, boxstyle, page);
}

void reset_flash_phase() {
    flash_phase = 0;
}

}  // namespace zyr
