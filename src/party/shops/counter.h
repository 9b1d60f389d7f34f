// What buying and selling share: a shop's goods with their stock, and the wording and drawing of a deal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gamedata/shops.h"

namespace zyr {

// Stock is kept as the count + 1, or as UnlimitedStock.
constexpr int StockNotSet = 0;
constexpr int SoldOut = 1;

// An entry of a shop's list, and its stock in the running game.
struct Ware : ShopStuf {
    int& in_stock;
};

using Wares = std::vector<Ware>;

// Reads the entries in use. `shop` must be below MaxShops.
Wares open_wares(int shop, const ShopDef& definition);

// Gives each ware that has no stock yet the one it starts with.
void setshopstock(const Wares& wares);

// Adds "and a Potion" or "and 3 Potion" to a price. In an empty one, `opening` takes the place of the "and".
void append_trade(std::string& price, Trade trade, std::string_view opening);

// A box around one line of text whose top is at `y`.
void draw_boxed_line(std::string_view text, int x, int y, int color, int boxstyle, int page);

// A message that flashes for a moment near the bottom of the screen.
class ShopNotice {
public:
    void post(std::string text, int boxstyle = 3);
    void draw_and_count_down(int page, bool tog);

private:
    std::string text_;
    int boxstyle_ = 0;
    int frames_left_ = 0;
};

}  // namespace zyr
