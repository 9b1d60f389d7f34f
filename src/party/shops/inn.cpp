/*
 * Runs the inn's payment screen and holds the separate steps for healing the party and fading to
 * night. useinn takes the money and reports whether it was paid, but heals nobody; that is left to
 * innrestore. Until the player pays or cancels, InnState carries the choice from frame to frame.
 */
#include "party/shops/inn.h"

#include "graphics/primitives.h"
#include "graphics/text.h"
#include "party/roster.h"
#include "party/screens/screenparts.h"
#include "state/modalscreen.h"
#include "state/requests.h"
#include "state/sounds.h"
#include "state/tags.h"
#include "ui/boxes.h"
#include "ui/listdraw.h"

namespace zyr {
namespace {

// These numbers also serve as the limits for usemenu and as row positions: 94 + 0 * 8 and 94 + 1 *
// 8.
constexpr int PayChoice = 0;
constexpr int CancelChoice = 1;

struct InnState {
    int price = 0;
    int choice = PayChoice;
    bool paid = false;
};

// False closes the screen; inn.paid then tells whether that was by paying.
bool update(InnState& inn) {
    if (pressed(ControlSlot::Cancel)) {
        menusound(Gen::CancelSound);
        return false;
    }
    usemenusounds();
    // Two choices never scroll, so the top row is thrown away.
    int top = 0;
    usemenu(inn.choice, top, PayChoice, CancelChoice, 2);
    if (pressed(ControlSlot::Left) || pressed(ControlSlot::Right)) {
        inn.choice = inn.choice == PayChoice ? CancelChoice : PayChoice;
        menusound(Gen::CursorSound);
    }
    if (!pressed(ControlSlot::Use)) return true;

    inn.paid = inn.choice == PayChoice && state::gold >= inn.price;
    if (inn.paid) add_gold(-std::int64_t{inn.price});
    menusound(inn.paid ? Gen::AcceptSound : Gen::CancelSound);
    // Too little gold keeps the screen open: at a price of 50 with 30 gold, Pay plays the cancel
    // sound and the player can choose again.
    return inn.choice == PayChoice && !inn.paid;
}

void draw_party_health(int page) {
    for (int rank = 0; rank < herocount(); ++rank) {
        // Ranks count just the heroes present, so empty slots leave no gaps in the list.
        const int slot = partybyrank(rank);
        const int y = 35 + rank * 10;
        print_ending_at(state::names[slot], 128, y, uilook[UiColor::Text], page);
        edgeprint(stat_fraction(slot, Stat::Hp), 136, y, uilook[UiColor::Text], page);
    }
}

void draw(const InnState& inn, int page, bool tog) {
    const auto draw_amount = [=](TextSlot slot, std::string_view fallback, int amount, int y) {
        print_centered(readglobalstring(slot, fallback, 20) + " " + money_text(amount), ScreenMiddle, y, page);
    };
    const auto draw_choice = [&](TextSlot slot, std::string_view fallback, int choice) {
        const int color = menu_row_color(choice == inn.choice, false, tog);
        print_centered(readglobalstring(slot, fallback), ScreenMiddle, 94 + choice * 8, color, page);
    };
    draw_party_health(page);
    centerfuz(ScreenMiddle, 90, 200, 60, 1, page);
    rectangle(130, 92, 60, 22, uilook[UiColor::Highlight], page);
    draw_amount(TextSlot::InnCosts, "THE INN COSTS", inn.price, 70);
    draw_amount(TextSlot::YouHave, "You have", state::gold, 80);
    draw_choice(TextSlot::Pay, "Pay", PayChoice);
    draw_choice(TextSlot::CancelInn, "Cancel", CancelChoice);
}

}  // namespace

bool useinn(int price, int holdscreen) {
    InnState inn{.price = price};
    menusound(Gen::AcceptSound);
    ModalScreen screen({.backdrop = ModalScreen::Backdrop::None, .discard_keys = false, .fades_in = true});
    while (screen.next_frame() && update(inn)) {
        // The screen has no backdrop of its own, so the held page is copied afresh each frame,
        // before the drawing that goes on top of it.
        copypage(holdscreen, screen.page());
        draw(inn, screen.page(), screen.tog());
    }
    party_change_updates();
    return inn.paid;
}

void innrestore() {
    for (int slot = 0; slot < ActivePartySlots; ++slot) {
        // Where inns do not revive, a dead hero is skipped entirely and his MP are not restored
        // either.
        if (!slot_occupied(slot) || (!hero_alive(slot) && option(GameOption::InnsDoNotRevive))) continue;
        HeroState& hero = state::gam.hero[slot];
        for (const Stat stat : {Stat::Hp, Stat::Mp}) hero.stat.cur[stat] = hero.stat.max[stat];
        resetlmp(slot, hero.lev);
    }
    party_change_updates();
}

void fade_to_night() {
    fadeout(0, 0, 80);
    state::needf = 1;
}

}  // namespace zyr
