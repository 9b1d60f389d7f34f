/*
 * Lets the player reorder the party by picking two slots, one after the other, which then trade
 * places. Each frame, the key handling changes one TeamState and the drawing functions read it.
 * The cursor is either on the active heroes, where a column is chosen, or on a row of the reserve
 * list below them. That list is a snapshot of party slots, so it has to be rebuilt after a swap.
 * Work that depends on the final order is done once, when the screen closes.
 */
#include "party/screens/teammenu.h"

#include <algorithm>
#include <vector>

#include "foundation/util.h"
#include "graphics/primitives.h"
#include "graphics/text.h"
#include "party/roster.h"
#include "party/screens/screenparts.h"
#include "state/modalscreen.h"
#include "state/sounds.h"
#include "state/tags.h"
#include "ui/boxes.h"
#include "ui/listdraw.h"

namespace zyr {
namespace {

// One below the first reserve row, so that stepping up from row 0 lands on the active heroes.
constexpr int ActiveRow = -1;
constexpr int MostRowsShown = 8;

// The party slots of the reserve heroes who may be moved, then an empty one, if there is any, to send a hero to.
std::vector<int> reserve_rows() {
    std::vector<int> rows;
    for (int slot = ActivePartySlots; slot < PartySlots; ++slot) {
        // Locked reserve heroes are left out altogether, so swap_refused needs to test the lock of
        // the active hero alone.
        if (slot_occupied(slot) && !state::hmask[slot]) rows.push_back(slot);
    }
    if (const int empty = first_free_slot_in_reserve_party(); empty != NoSlot) rows.push_back(empty);
    return rows;
}

struct TeamState {
    bool with_reserve = false;
    std::vector<int> rows = reserve_rows();
    int selected = NoSlot;  // The party slot that was picked first.
    int column = 0;         // Of the active row.
    int row = ActiveRow;
    int top = 0;

    int row_count() const { return static_cast<int>(rows.size()); }
    // A column is itself a party slot, but a reserve row has to be looked up in rows, since locked
    // heroes and gaps are skipped there.
    int slot_under_cursor() const { return row == ActiveRow ? column : rows[row]; }
};

// A lock keeps a hero on his side of the party, and the last active hero cannot just leave.
bool swap_refused(int first, int second) {
    // Sorting the two slots makes the order of picking irrelevant. Swaps within the active party
    // or within the reserve are not refused here.
    const int active = std::min(first, second);
    const int reserve = std::max(first, second);
    if (!is_active_slot(active) || is_active_slot(reserve)) return false;
    // An empty reserve slot takes a hero out of the active party: with herocount() at 1 that is
    // refused, with 2 it is allowed.
    return state::hmask[active] || (!slot_occupied(reserve) && herocount() < 2);
}

bool keeps_its_place(int slot) {
    // The slot is tested before hmask is indexed, because pick also passes team.selected, which
    // may be NoSlot.
    return option(GameOption::LockedHeroesKeepOrder) && is_active_slot(slot) && state::hmask[slot];
}

void pick(TeamState& team) {
    const int slot = team.slot_under_cursor();
    if (keeps_its_place(slot) || keeps_its_place(team.selected)) {
        menusound(Gen::CancelSound);
        return;
    }
    menusound(Gen::AcceptSound);
    if (team.selected == NoSlot) {
        team.selected = slot;
    } else if (!swap_refused(slot, team.selected)) {
        doswap(slot, team.selected);
        team.selected = NoSlot;
        team.rows = reserve_rows();
        // If the new list is empty, row_count() - 1 is -1, which is ActiveRow, so the cursor goes
        // back to the active heroes.
        team.row = std::min(team.row, team.row_count() - 1);
    }
}

void step_row(TeamState& team, int direction) {
    if (!team.with_reserve) return;
    menusound(Gen::CursorSound);
    team.row = loopvar(team.row, ActiveRow, team.row_count() - 1, direction);
    // Scrolls just far enough to show the cursor. With 10 rows and the cursor on row 9, top must
    // lie between 2 and 9, so it goes from 0 to 2. On the active row both limits are negative, and
    // the outer max brings top back to 0.
    team.top = std::max(bound(team.top, team.row - MostRowsShown + 1, team.row), 0);
}

void step_column(TeamState& team, int direction) {
    if (team.row != ActiveRow) return;
    menusound(Gen::CursorSound);
    team.column = loopvar(team.column, 0, ActivePartySlots - 1, direction);
}

bool update(TeamState& team) {
    if (pressed(ControlSlot::Cancel)) {
        menusound(Gen::CancelSound);
        if (team.selected == NoSlot) return false;
        // The first Cancel drops the selection; it takes another one to leave the screen.
        team.selected = NoSlot;
    }
    if (pressed(ControlSlot::Up)) step_row(team, -1);
    if (pressed(ControlSlot::Down)) step_row(team, 1);
    if (pressed(ControlSlot::Left)) step_column(team, -1);
    if (pressed(ControlSlot::Right)) step_column(team, 1);
    if (pressed(ControlSlot::Use)) pick(team);
    return true;
}

void draw_active_row(const TeamState& team, int page, bool tog) {
    constexpr std::string_view UpArrow = "\x18";
    constexpr int Spacing = 30;
    centerbox(ScreenMiddle, 66, 130, 38, 1, page);
    for (int slot = 0; slot < ActivePartySlots; ++slot) {
        const int x = 105 + slot * Spacing;
        // A picked slot gets its box even when empty, as there is no hero to show that it is
        // selected.
        if (slot_occupied(slot) || slot == team.selected) rectangle(x, 60, 20, 20, uilook[UiColor::BoxFill], page);
        draw_hero_walkabout(slot, x, slot == team.selected ? 54 : 60, page);
    }
    if (team.row != ActiveRow) return;
    edgeprint(UpArrow, 111 + team.column * Spacing, 52, flashing_color(UiColor::SelectedItem, tog), page);

    const std::string& name = state::names[team.column];
    if (!slot_occupied(team.column) || name.empty()) return;
    centerbox(ScreenMiddle, 44, line_width(name) + 16, 14, 1, page);
    print_centered(name, ScreenMiddle, 39, page);
}

int row_color(const TeamState& team, int row, bool tog) {
    const int slot = team.rows[row];
    const bool on_cursor = row == team.row;
    if (swap_refused(team.selected, slot)) return uilook[on_cursor && tog ? UiColor::Highlight2 : UiColor::ReadyMeter];
    if (slot == team.selected) return flashing_color(UiColor::SelectedDisabled, on_cursor && tog);
    return menu_row_color(on_cursor, false, tog);
}

void draw_reserve(const TeamState& team, int page, bool tog) {
    constexpr int RemoveRowWidth = 7 * GlyphSize;
    int widest = 0;
    for (const int slot : team.rows) {
        // Rows that are scrolled out of view are measured too, so the box keeps its width while
        // the list scrolls.
        widest = std::max(widest, slot_occupied(slot) ? line_width(state::names[slot]) : RemoveRowWidth);
    }
    const int shown = std::min(team.row_count(), MostRowsShown);
    centerbox(ScreenMiddle, 100 + shown * 5, widest + 16, shown * 10 + 10, 1, page);

    for (int row = team.top; row < std::min(team.top + MostRowsShown, team.row_count()); ++row) {
        const int slot = team.rows[row];
        print_centered(slot_occupied(slot) ? state::names[slot] : readglobalstring(TextSlot::RemoveHero, "-REMOVE-"),
                       ScreenMiddle, 100 + (row - team.top) * 10, row_color(team, row, tog), page);
    }
}

}  // namespace

void hero_swap_menu(bool with_reserve) {
    TeamState team{.with_reserve = with_reserve};
    menusound(Gen::AcceptSound);
    ModalScreen screen;
    while (screen.next_frame() && update(team)) {
        draw_active_row(team, screen.page(), screen.tog());
        if (with_reserve && !team.rows.empty()) draw_reserve(team, screen.page(), screen.tog());
    }
    clear_use_and_cancel();
    // Runs once for all swaps made on the screen, and also when none was made.
    party_change_updates();
}

}  // namespace zyr
