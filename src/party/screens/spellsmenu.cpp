/*
 * Runs the spells screen as two nested choices, first a list and then a spell in it, with one
 * state struct shared by control and drawing. Input is handled before painting in each frame.
 * Whatever changes the hero or his MP must go through spells_menu_refresh_hero, since the painted
 * lists and spells are copies. After a successful cast the same spell is tried again without a new
 * key press, until the target picker is left or the spell can no longer be cast.
 */
#include "party/screens/spellsmenu.h"

#include <algorithm>
#include <utility>

#include "foundation/util.h"
#include "graphics/input/keyboard.h"
#include "graphics/primitives.h"
#include "party/outofbattle.h"
#include "party/screens/screenparts.h"
#include "party/screens/spellbook.h"
#include "party/screens/targetpicker.h"
#include "state/modalscreen.h"
#include "state/partytables.h"
#include "state/sounds.h"
#include "ui/boxes.h"
#include "ui/listdraw.h"

namespace zyr {
namespace {

// One past the last spell, which is why the spell array has one element more than a list has
// places.
constexpr int CancelLine = SpellsPerList;

struct SpellsMenuState {
    int hero = 0;  // His party slot.
    std::vector<SpellsMenuList> lists;
    int listnum = 0;
    std::array<SpellsMenuSlot, SpellsPerList + 1> spell{};  // The cancel line is a spell that can never be cast.
    int cursor = 0;
    bool choosing_spell = false;
    bool re_use = false;  // The spell under the cursor is offered again in the next frame.
    bool quit = false;
    std::string exit_caption = rpad(readglobalstring(TextSlot::ExitSpells, "Exit"), " ", SpellNameWidth);
    std::string cancel_menu_caption = readglobalstring(TextSlot::CancelSpell, "(CANCEL)");
    std::string has_none_caption = readglobalstring(TextSlot::HasNoSpells, "has no spells", 20);

    int exit_line() const { return static_cast<int>(lists.size()); }
};

void spells_menu_refresh_list(SpellsMenuState& menu) {
    // On the exit line the spells of the former list stay in the array, but they are not painted.
    if (menu.listnum == menu.exit_line()) return;
    for (int place = 0; place < SpellsPerList; ++place) {
        menu.spell[place] = describe_spell(menu.hero, menu.lists[menu.listnum], place);
    }
}

void spells_menu_refresh_hero(SpellsMenuState& menu) {
    menu.lists = offered_spell_lists(menu.hero);
    menu.listnum = std::min(menu.listnum, menu.exit_line());
    // Nothing can be cast from the exit line. Staying in the choice of spells would make `cast`
    // index past the end of `lists`.
    if (menu.listnum == menu.exit_line()) menu.choosing_spell = menu.re_use = false;
    spells_menu_refresh_list(menu);
}

void draw_divider(int y, int page) {
    rectangle(6, y, 308, 1, uilook[box_edge_slot(1)], page);
}

// The current list keeps its background while a spell is being chosen, but the text loses its
// cursor colour, which shows where the keys act.
void draw_lists(const SpellsMenuState& menu, int page, bool tog) {
    for (int line = 0; line <= menu.exit_line(); ++line) {
        const bool current = line == menu.listnum;
        const Ink ink{menu_row_color(current && !menu.choosing_spell, false, tog),
                      current ? uilook[UiColor::Highlight2] : 0};
        print_in(ink, line == menu.exit_line() ? menu.exit_caption : menu.lists[line].name, 16, 25 + line * 10, page);
    }
}

// The cancel line counts as enabled here although its `can_use` is false. A spell that cannot be
// cast is shown under the cursor by the background alone, without the colour of a selected row.
Ink spell_ink(const SpellsMenuState& menu, int place, bool tog) {
    const bool enabled = place == CancelLine || menu.spell[place].can_use;
    if (!menu.choosing_spell || place != menu.cursor) return {menu_row_color(false, !enabled, tog)};
    return {menu_row_color(enabled, false, tog), uilook[UiColor::Highlight]};
}

void draw_spells(const SpellsMenuState& menu, int page, bool tog) {
    for (int place = 0; place < SpellsPerList; ++place) {
        // Places run across and then down: place 7 is column 1 of row 2, at x = 12 + 104 = 116 and
        // y = 90 + 16 = 106.
        const XYPair at{12 + place % GridColumns * 104, 90 + place / GridColumns * 8};
        print_in(spell_ink(menu, place, tog), menu.spell[place].name, at.x, at.y, page);
    }
    print_in(spell_ink(menu, CancelLine, tog), menu.cancel_menu_caption, 16, 171, page);
    if (!menu.choosing_spell) return;

    // On the cancel line this is an entry that no refresh ever fills, so its cost and description
    // are empty.
    const SpellsMenuSlot& spell = menu.spell[menu.cursor];
    const Ink ink{uilook[UiColor::Description]};
    if (!spell.desc.empty()) draw_divider(155, page);
    print_in(ink, spell.cost, 303 - line_width(spell.cost), 171, page);
    print_in(ink, spell.desc, 9, 158, page);
}

void spells_menu_paint(const SpellsMenuState& menu, const ModalScreen& screen) {
    const int page = screen.page();
    centerfuz(ScreenMiddle, 100, 312, 184, 1, page);
    centerbox(206, 36, 200, 17, 2, page);
    centerbox(56, 50, 84, 60, 2, page);
    centerbox(ScreenMiddle, 134, 308, 96, 2, page);
    draw_divider(168, page);

    draw_lists(menu, page, screen.tog());
    if (menu.listnum != menu.exit_line()) draw_spells(menu, page, screen.tog());
    const std::string& name = state::names[menu.hero];
    if (menu.lists.empty()) print_centered(name + " " + menu.has_none_caption, ScreenMiddle, 120, page);
    print_centered(name, 206, 31, page);
}

void choose_list(SpellsMenuState& menu) {
    if (pressed(ControlSlot::Cancel)) {
        menu.quit = true;
        return;
    }
    // The hero is changed before the list cursor moves, so that the cursor is held to the new
    // hero's exit line.
    if (switch_hero(menu.hero)) spells_menu_refresh_hero(menu);
    usemenusounds();
    int top = 0;
    // `top` can start from 0 in every frame, because the lists, at most SpellListCount of them,
    // and the exit line fit without scrolling.
    if (usemenu(menu.listnum, top, 0, menu.exit_line(), SpellListCount + 1)) spells_menu_refresh_list(menu);
    if (!pressed(ControlSlot::Use)) return;

    if (menu.listnum == menu.exit_line()) {
        menu.quit = true;
    } else {
        menusound(Gen::AcceptSound);
        menu.choosing_spell = true;
        menu.cursor = 0;
    }
}

void move_spell_cursor(int& cursor) {
    const auto go_to = [&](int place) {
        cursor = place;
        menusound(Gen::CursorSound);
    };
    // The whole top row leads up to the cancel line. Up from there goes three places back,
    // whatever column the cursor came from.
    if (pressed(ControlSlot::Up)) go_to(cursor < GridColumns ? CancelLine : cursor - GridColumns);
    // Below the last row the sum would pass the end, so it is cut to the cancel line.
    if (pressed(ControlSlot::Down)) go_to(cursor == CancelLine ? 0 : std::min(cursor + GridColumns, CancelLine));
    // The cancel line is not part of the grid, so columns and pages mean nothing there.
    if (cursor == CancelLine) return;
    move_within_row(cursor);
    // Both page keys keep the column: from place 7, PageUp goes to 7 % 3 = 1.
    if (key_pressed(Key::PageUp)) go_to(cursor % GridColumns);
    if (key_pressed(Key::PageDown)) go_to(SpellsPerList - GridColumns + cursor % GridColumns);
}

// The spell works with the party's mean stats, whoever casts it, and costs nothing but MP and level MP.
bool cast(SpellsMenuState& menu, const ModalScreen& screen) {
    const SpellsMenuSlot& spell = menu.spell[menu.cursor];
    // This also turns away the cancel line and empty places, whose `can_use` is false.
    if (!spell.can_use) return false;
    spells_menu_paint(menu, screen);  // The target picker draws over it.
    const bool acted = menu_attack_targ_picker({.attack = spell.id, .caption = trim(spell.name), .x_offset = 36});
    screen.restore_backdrop();
    // Nothing is paid when the picker reports that no action took place.
    if (!acted) return false;

    // The order matters: paying comes before the refresh so that the new MP and costs are shown,
    // and `re_use` is set before it because the refresh may clear it when the list is gone.
    pay_for_spell(menu.hero, menu.lists[menu.listnum], menu.cursor);
    menu.re_use = true;
    spells_menu_refresh_hero(menu);
    return true;
}

void choose_spell(SpellsMenuState& menu, const ModalScreen& screen) {
    // The flag is used up here and set again only by another successful cast. When it was set,
    // keys are skipped and the cast is tried at once.
    if (!std::exchange(menu.re_use, false)) {
        if (pressed(ControlSlot::Cancel)) {
            menu.choosing_spell = false;
            menusound(Gen::CancelSound);
        }
        move_spell_cursor(menu.cursor);
        if (!pressed(ControlSlot::Use)) return;
    }
    // The cast then fails, which plays the cancel sound for this line too.
    if (menu.cursor == CancelLine) menu.choosing_spell = false;
    if (!cast(menu, screen)) menusound(Gen::CancelSound);
}

void spells_menu_control(SpellsMenuState& menu, const ModalScreen& screen) {
    if (menu.choosing_spell) {
        choose_spell(menu, screen);
    } else {
        choose_list(menu);
    }
}

}  // namespace

void spells_menu(int slot) {
    SpellsMenuState menu{.hero = slot};
    spells_menu_refresh_hero(menu);
    menusound(Gen::AcceptSound);
    ModalScreen screen;
    while (screen.next_frame()) {
        spells_menu_control(menu, screen);
        if (menu.quit) break;
        spells_menu_paint(menu, screen);
        // The lowered MP is put on the screen before the next pass opens the target picker again.
        if (menu.re_use) {
            screen.show();
            screen.drop_frame();
        }
    }
    menusound(Gen::CancelSound);
    discard_input();
    // This is done once, after the screen has closed, however many spells were cast.
    field_use_updates();
}

}  // namespace zyr
