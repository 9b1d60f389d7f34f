/*
 * Joins a shop's list to the stock kept in the running game, and supplies wording and drawing for
 * a deal. open_wares gives each ware a reference into the saved stock, so whatever changes a
 * ware's stock changes the game state directly.
 */
#include "party/shops/counter.h"

#include <utility>

#include "gamedata/names.h"
#include "party/screens/screenparts.h"
#include "state/partytables.h"
#include "ui/boxes.h"

namespace zyr {

Wares open_wares(int shop, const ShopDef& definition) {
    const ShopStufList entries = loadshopstuf(shop);
    Wares wares;
    // last_stuf is an index, not a count: 0 still gives one ware.
    for (int entry = 0; entry <= definition.last_stuf; ++entry) {
        wares.push_back({entries[entry], state::gam.stock[shop][entry]});
    }
    setshopstock(wares);
    return wares;
}

void setshopstock(const Wares& wares) {
    for (const Ware& ware : wares) {
        // Starting stock 5 is stored as 6, 0 as SoldOut and a negative one as UnlimitedStock.
        // Stock set on an earlier visit is kept.
        if (ware.in_stock == StockNotSet) ware.in_stock = ware.stock < 0 ? UnlimitedStock : SoldOut + ware.stock;
    }
}

void append_trade(std::string& price, Trade trade, std::string_view opening) {
    const bool several = trade.count != 1;
    if (price.empty()) {
        price = opening;
    } else {
        price += " " + (several ? readglobalstring(TextSlot::And, "and") : readglobalstring(TextSlot::AndA, "and a"));
    }
    if (several) price += " " + std::to_string(trade.count);
    price += " " + readitemname(trade.item);
}

void draw_boxed_line(std::string_view text, int x, int y, int color, int boxstyle, int page) {
    center_edgeboxstyle(x, y + 5, line_width(text) + 8, 14, boxstyle, page);
    print_centered(text, x, y, color, page);
}

void ShopNotice::post(std::string text, int boxstyle) {
    constexpr int FramesShown = 10;
    text_ = std::move(text);
    boxstyle_ = boxstyle;
    // A new message replaces the current one and gets its full time.
    frames_left_ = FramesShown;
}

void ShopNotice::draw_and_count_down(int page, bool tog) {
    if (frames_left_ == 0) return;
    // Time is counted in calls, so this must run once per frame.
    --frames_left_;
    draw_boxed_line(text_, ScreenMiddle, 173, flashing_color(UiColor::SelectedItem, tog), boxstyle_, page);
}

}  // namespace zyr
