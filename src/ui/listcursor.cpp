/*
 * Turns this tick's keys into a new cursor row and a new first visible row, held in the caller's
 * MenuState or in two plain ints. The list's owner first fits the state to the list, then calls a
 * usemenu or scrollmenu once a tick. Where some rows cannot take the cursor, a SkippingCursor is
 * built for that one call and does the walking. The cursor routines end in finish_move, which
 * reports the change and clears the global negative_zero. In all of the arithmetic, size is one
 * less than the number of visible rows.
 */
#include "ui/listcursor.h"

#include <algorithm>

#include "foundation/util.h"
#include "graphics/input/keyboard.h"
#include "graphics/uilook.h"

namespace zyr {

bool negative_zero = false;

namespace {

constexpr int DefaultViewSize = 20;

// Moves the view no further than needed: with size 20 and top 0, row 25 gives top 5, while row 3
// leaves it at 0.
int top_that_shows(int row, int top, int size) {
    return bound(top, row - size, row);
}

// Ends a cursor routine: tells whether anything moved, and if so forgets a pending minus sign.
bool finish_move(const MenuState& before, const MenuState& after) {
    // A key that changes nothing, such as Home on the first row, leaves a pending minus sign
    // alone.
    if (after.pt == before.pt && after.top == before.top) return false;
    negative_zero = false;
    return true;
}

// The cursor of a list in which some rows cannot take it.
template <typename IsEnabled>
class SkippingCursor {
public:
    SkippingCursor(MenuState& state, IsEnabled enabled) : state_(state), enabled_(enabled) {}

    bool use(Key deckey, Key inckey) {
        // Without an enabled row the loop in step_to_enabled_row would never end.
        if (state_.pt == -1 || !any_row_enabled()) return false;
        const MenuState before = state_;

        if (key_pressed(deckey)) step_ = -1;
        if (key_pressed(inckey)) step_ = 1;
        if (key_pressed(Key::PageUp)) turn_page(std::max(state_.pt - state_.size, state_.first), -1);
        if (key_pressed(Key::PageDown)) turn_page(std::min(state_.pt + state_.size, state_.last), 1);
        // Home starts on the last row and steps forward, so the step wraps to the first row and
        // goes on to the first enabled one. End mirrors this.
        if (key_pressed(Key::Home)) wrap_around_from(state_.last, 1);
        if (key_pressed(Key::End)) wrap_around_from(state_.first, -1);

        if (step_ != 0) step_to_enabled_row();
        if (travel_ != 0) show_disabled_rows_ahead();
        // The cursor is shown last, so it stays visible even when the disabled rows ahead are too
        // many for the view.
        show(state_.pt);
        return finish_move(before, state_);
    }

private:
    bool any_row_enabled() const {
        for (int row = state_.first; row <= state_.last; ++row) {
            if (enabled_(row)) return true;
        }
        return false;
    }

    void show(int row) { state_.top = top_that_shows(row, state_.top, state_.size); }

    // Goes on from `row` towards the end of the list, and turns back if nothing there is enabled.
    void turn_page(int row, int direction) {
        while (!enabled_(row) && (direction < 0 ? row > state_.first : row < state_.last)) row += direction;
        // With rows 0 to 30, size 20 and the cursor on 5, Page Down tries 25. If 25 to 30 are all
        // disabled, the row stops at 30 and the step of -1 leads back to the nearest enabled row
        // above.
        if (!enabled_(row)) step_ = -direction;
        state_.pt = row;
        travel_ = direction;
    }

    void wrap_around_from(int row, int direction) {
        state_.pt = row;
        step_ = direction;
    }

    void step_to_enabled_row() {
        travel_ = step_;
        do {
            // Showing the rows passed on the way keeps a leading heading in view. If row 0 is a
            // heading, Home from top 10 shows row 0 and leaves top at 0; showing row 1 alone would
            // leave top at 1.
            show(state_.pt);
            state_.pt = loopvar(state_.pt, state_.first, state_.last, step_);
        } while (!enabled_(state_.pt));
    }

    // Brings headings into view, which the cursor could never scroll to by itself.
    void show_disabled_rows_ahead() {
        int row = state_.pt + travel_;
        while (in_bound(row, state_.first, state_.last) && !enabled_(row)) row += travel_;
        // The search may end one row outside the list, hence the bound.
        show(bound(row, state_.first, state_.last));
    }

    MenuState& state_;
    IsEnabled enabled_;
    int step_ = 0;    // The direction in which the cursor has yet to step.
    int travel_ = 0;  // The direction in which it has moved.
};

}  // namespace

void append_simplemenu_item(std::vector<SimpleMenu>& menu, std::string_view caption, bool enabled, int col, int dat,
                            int where) {
    // The default colour is looked up now and stored as a number, so the row does not follow a
    // later change of uilook.
    SimpleMenu row{std::string(caption), enabled, col == -1 ? uilook[UiColor::Text] : col, dat};
    if (where == -1) {
        menu.push_back(std::move(row));
    } else if (has_index(menu, where)) {
        menu[where] = std::move(row);
    }
}

void init_menu_state(MenuState& state, std::span<const SimpleMenu> menu, bool pickenabled) {
    state.first = 0;
    state.last = static_cast<int>(menu.size()) - 1;
    // A size of 0 or less counts as not set and gives a view of 21 rows.
    if (state.size <= 0) state.size = DefaultViewSize;
    state.pt = bound(state.pt, state.first, state.last);

    if (pickenabled) {
        // The test for an empty list must come first, since the cursor has no row to index there.
        if (menu.empty() || !menu[state.pt].enabled) {
            const auto found = std::ranges::find(menu, true, &SimpleMenu::enabled);
            state.pt = found == menu.end() ? -1 : static_cast<int>(found - menu.begin());
        }
        // One row of context stays visible on either side of the cursor.
        if (state.pt != -1) state.top = bound(state.top, state.pt - state.size + 1, state.pt - 1);
    }
    // Undoes a top of -1, which the context row gives for a cursor on row 0, and keeps the last
    // page full: with last 30 and size 20, top is at most 10.
    state.top = bound(state.top, 0, std::max(state.last - state.size, 0));
}

void clamp_menu_state(MenuState& state) {
    if (state.pt < state.top) state.top = state.pt;
    if (state.pt > state.top + state.size) state.top = state.pt - state.size;
}

bool usemenu(int& pt, int& top, int first, int last, int size, Key deckey, Key inckey) {
    const MenuState before{.pt = pt, .top = top};
    if (key_pressed(deckey)) pt = loopvar(pt, first, last, -1);
    if (key_pressed(inckey)) pt = loopvar(pt, first, last, 1);
    if (key_pressed(Key::PageUp)) pt -= size;
    if (key_pressed(Key::PageDown)) pt += size;
    if (key_pressed(Key::Home)) pt = first;
    if (key_pressed(Key::End)) pt = last;
    // The upper limit is applied last, so an empty list with first 0 and last -1 puts the cursor
    // on -1, meaning no row.
    pt = std::min(std::max(pt, first), last);
    top = top_that_shows(pt, top, size);
    return finish_move(before, {.pt = pt, .top = top});
}

bool usemenu(MenuState& state, Key deckey, Key inckey) {
    return usemenu(state.pt, state.top, state.first, state.last, state.size, deckey, inckey);
}

bool usemenu(MenuState& state, std::span<const SimpleMenu> menudata, Key deckey, Key inckey) {
    // A row beyond the end of the data counts as disabled, so a state.last that is too large reads
    // nothing outside it.
    const auto is_enabled = [&](int row) { return has_index(menudata, row) && menudata[row].enabled; };
    return SkippingCursor(state, is_enabled).use(deckey, inckey);
}

bool usemenu(MenuState& state, std::span<const int> enabled, Key deckey, Key inckey) {
    const auto is_enabled = [&](int row) { return has_index(enabled, row) && enabled[row] != 0; };
    return SkippingCursor(state, is_enabled).use(deckey, inckey);
}

bool scrollmenu(MenuState& state, Key deckey, Key inckey) {
    const int old_top = state.top;
    // The view stops where the last page is full. A list that fits in the view gives last_top
    // equal to first, which leaves nothing to scroll.
    const int last_top = std::max(state.first, state.last - state.size);
    if (key_pressed(deckey)) state.top = loopvar(state.top, state.first, last_top, -1);
    if (key_pressed(inckey)) state.top = loopvar(state.top, state.first, last_top, 1);
    if (key_pressed(Key::PageUp)) state.top = std::max(state.first, state.top - state.size);
    if (key_pressed(Key::PageDown)) state.top = std::min(last_top, state.top + state.size);
    if (key_pressed(Key::Home)) state.top = state.first;
    if (key_pressed(Key::End)) state.top = last_top;
    return state.top != old_top;
}

bool enter_or_space() {
    return key_pressed(Key::Enter) || key_pressed(Key::Space);
}

bool copy_keychord() {
    return (key_held(Key::Ctrl) && (key_pressed(Key::Insert) || key_pressed(Key::C))) ||
           (key_held(Key::Shift) && key_held(Key::Delete));
}

bool paste_keychord() {
    return (key_held(Key::Shift) && key_pressed(Key::Insert)) || (key_held(Key::Ctrl) && key_pressed(Key::V));
}

}  // namespace zyr
