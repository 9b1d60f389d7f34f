/*
 * Lets the player choose among the active heroes and returns the party slot. onwho() answers at
 * once when there is nothing to choose, and otherwise runs a modal loop that moves the choice,
 * checks the keys and draws the row of heroes.
 */
#include "party/screens/heropicker.h"

#include <algorithm>

#include "graphics/allmodex.h"
#include "graphics/input/keyboard.h"
#include "graphics/text.h"
#include "party/roster.h"
#include "party/screens/screenparts.h"
#include "state/modalscreen.h"
#include "state/sounds.h"
#include "ui/boxes.h"

namespace zyr {
namespace {

void draw(std::string_view caption, int chosen, const ModalScreen& screen) {
    constexpr std::string_view DownArrow = "\x19";
    constexpr int Spacing = 30;
    const int page = screen.page();
    centerbox(ScreenMiddle, 100, 140, 52, 1, page);
    for (int slot = 0; slot < ActivePartySlots; ++slot) {
        // Only the chosen hero gets a running frame count; the others stand still at 0.
        draw_hero_walkabout(slot, 100 + slot * Spacing, 100, page, slot == chosen ? screen.frames() : 0);
    }
    edgeprint(DownArrow, 106 + chosen * Spacing, 90, flashing_color(UiColor::SelectedItem, screen.tog()), page);
    print_centered(caption, ScreenMiddle, 80, page);
}

}  // namespace

int onwho(std::string_view caption, bool even_if_alone) {
    // An empty party gives NoSlot, which is raised to 0 so that the result remains a slot number.
    int chosen = std::max(partybyrank(0), 0);
    if (!even_if_alone && herocount() < 2) {
        setkeys();
        return chosen;
    }

    menusound(Gen::AcceptSound);
    copypage(dpage, vpage);
    setvispage(vpage);
    ModalScreen screen({.backdrop = ModalScreen::Backdrop::None});
    while (screen.next_frame()) {
        if (pressed(ControlSlot::Cancel)) {
            menusound(Gen::CancelSound);
            chosen = NoSlot;
            break;
        }
        // Comes before the use key is checked, so a move in the same frame still counts.
        switch_hero(chosen);
        if (pressed(ControlSlot::Use)) break;
        draw(caption, chosen, screen);
    }
    discard_input();
    return chosen;
}

}  // namespace zyr
