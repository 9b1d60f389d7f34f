/*
 * Runs the selling screen: a grid of the inventory, a line about the stack under the cursor, and
 * the party's gold. The shop's verdicts are kept in SellState, so drawing a frame does not ask the
 * rules again. They are worked out on opening and after a sale, and the info line also when the
 * cursor moves. The selling itself is left to sell_from_slot().
 */
#include "party/shops/sellscreen.h"

#include <bitset>

#include "gamedata/names.h"
#include "party/screens/itemgrid.h"
#include "party/shops/selling.h"
#include "state/modalscreen.h"
#include "state/partytables.h"
#include "state/sounds.h"
#include "state/tags.h"
#include "ui/boxes.h"
#include "ui/listdraw.h"

namespace zyr {
namespace {

using state::inventory;

struct SellState {
    Wares wares;
    ItemGrid grid;
    std::bitset<MaxInventorySlots> refused;
    std::string info;
    ShopNotice notice;
};

void refresh_info(SellState& shop) {
    const InventSlot& stack = inventory[shop.grid.cursor];
    shop.info = stack.used ? describe_sale(shop.wares, stack.id) : "";
}

// A sale can change the tags on which other sales depend.
void refresh_terms(SellState& shop) {
    // The last slot is included. An unused slot counts as not refused, and its item number is not
    // looked at.
    for (int slot = 0; slot <= last_inv_slot(); ++slot) {
        shop.refused[slot] = inventory[slot].used && sale_terms(shop.wares, inventory[slot].id).refused;
    }
    refresh_info(shop);
}

void sell(SellState& shop) {
    // Kept for the notice, since the sale may empty the slot.
    const int item = inventory[shop.grid.cursor].id;
    if (!sell_from_slot(shop.wares, shop.grid.cursor)) {
        menusound(Gen::CantSellSound);
        return;
    }
    menusound(Gen::SellSound);
    shop.notice.post(readglobalstring(TextSlot::Sold, "Sold") + " " + readitemname(item));
    refresh_terms(shop);
}

bool update(SellState& shop) {
    // The sale comes before the cursor moves, so it hits the stack that was highlighted in the
    // last frame. An empty slot must be stopped here, as sell_from_slot() does not check for it.
    if (pressed(ControlSlot::Use) && inventory[shop.grid.cursor].used) sell(shop);
    if (shop.grid.follow_arrows()) refresh_info(shop);
    return !pressed(ControlSlot::Cancel);
}

Ink slot_ink(const SellState& shop, int slot, bool tog) {
    if (slot != shop.grid.cursor) return {menu_row_color(false, shop.refused[slot], tog)};
    const int text = shop.refused[slot] ? uilook[UiColor::Money] : flashing_color(UiColor::SelectedItem, tog);
    return {text, uilook[UiColor::Highlight2]};
}

void draw(const SellState& shop, int page, bool tog) {
    centerbox(ScreenMiddle, 92, 304, 176, 1, page);
    for (int slot = shop.grid.top; slot <= shop.grid.last_shown(); ++slot) {
        const XYPair at = shop.grid.position_of(slot);
        print_in(slot_ink(shop, slot, tog), inventory[slot].text, at.x, at.y, page);
    }
    centerfuz(ScreenMiddle, 180, 312, 20, 4, page);
    print_centered(shop.info, ScreenMiddle, 175, page);
    print_ending_at(money_text(state::gold), 310, 1, uilook[UiColor::Money], page);
}

}  // namespace

void sellstuff(int shop, const ShopDef& definition) {
    SellState selling{.wares = open_wares(shop, definition)};
    // Fills in the marks and the info line for the first frame; after that update() refreshes them
    // just when something changes.
    refresh_terms(selling);
    menusound(Gen::AcceptSound);

    ModalScreen screen({.discard_keys = false});
    while (screen.next_frame() && update(selling)) {
        draw(selling, screen.page(), screen.tog());
        selling.notice.draw_and_count_down(screen.page(), screen.tog());
    }
    menusound(Gen::CancelSound);
    evalitemtags();
    tag_updates();
}

}  // namespace zyr
