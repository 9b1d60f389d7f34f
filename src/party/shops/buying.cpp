/*
 * Decides which wares a shop offers, carries out a purchase and words the prices and descriptions.
 * The buying screen gets its rows from list_offers, and a row is enabled when gold, trade-ins and
 * party room suffice. purchase relies on that check and tests just the inventory room itself. It
 * writes through to the running game's gold, stock, items, heroes and tags, so a list made before
 * it is out of date afterwards.
 */
#include "party/shops/buying.h"

#include <algorithm>

#include "foundation/util.h"
#include "gamedata/tagstore.h"
#include "party/inventory.h"
#include "party/roster.h"
#include "party/screens/screenparts.h"
#include "state/sounds.h"
#include "state/tags.h"

namespace zyr {
namespace {

// Each trade-in is checked alone, even when two of them name the same item.
bool can_have(const ShopStuf& stuf) {
    const auto held = [](Trade trade) { return countitem(trade.item + 1) >= trade.count; };
    return stuf.price <= state::gold && std::ranges::all_of(loadtrades(stuf), held) &&
           (stuf.kind != StufKind::Hero || room_to_hire());
}

void hand_over(const ShopStuf& stuf) {
    if (stuf.kind == StufKind::Item) {
        menusound(Gen::BuySound);
        getitem(stuf.id + 1);
    } else if (stuf.kind == StufKind::Hero) {
        menusound(Gen::HireSound);
        // can_have has made sure of a free slot before a hire gets here.
        addhero(stuf.id + 1, first_free_slot_in_active_party(), stuf.hero_level);
    }
}

std::vector<std::string> lines_with_text(std::string first, std::string second = "") {
    std::vector<std::string> lines{std::move(first), std::move(second)};
    std::erase(lines, "");
    return lines;
}

// Up to 38 characters stay on one line. A longer price breaks at the last blank among the first
// 38, unless that lies within the first 19: then it is cut after 18. With 50 characters and blanks
// at 12 and 30, the lines have 30 and 19 characters; with the blank at 12 alone, 18 and 32.
std::vector<std::string> break_price(const std::string& price) {
    constexpr std::size_t Longest = 38;
    constexpr std::size_t Shortest = 18;
    if (price.size() <= Longest) return lines_with_text(price);
    const std::size_t blank = price.rfind(' ', Longest - 1);
    if (blank != std::string::npos && blank > Shortest) return {price.substr(0, blank), price.substr(blank + 1)};
    return {price.substr(0, Shortest), price.substr(Shortest)};
}

}  // namespace

std::vector<Trade> loadtrades(const ShopStuf& stuf) {
    std::vector<Trade> trades;
    std::ranges::copy_if(stuf.trade_ins, std::back_inserter(trades), &Trade::used);
    return trades;
}

bool room_to_hire() {
    return first_free_slot_in_active_party() != NoSlot;
}

std::vector<SimpleMenu> list_offers(const Wares& wares, ShopType type) {
    const StufKind hidden = type == ShopType::Buy ? StufKind::Hero : StufKind::Item;
    std::vector<SimpleMenu> offers;
    for (int number = 0; number < std::ssize(wares); ++number) {
        const Ware& ware = wares[number];
        if (ware.in_stock == SoldOut || ware.kind == hidden || !istag(ware.buy_require_tag, true)) continue;
        // Skipped wares make rows and ware numbers differ: if ware 0 is sold out, the first row
        // may carry 1 in dat.
        offers.push_back({.text = ware.name, .enabled = can_have(ware), .dat = number});
    }
    return offers;
}

bool purchase(const Ware& ware) {
    const std::vector<Trade> trades = loadtrades(ware);
    // Must come before the first change, since a refusal has to leave everything as it was. The
    // trade-ins are passed along because they make room.
    if (ware.kind == StufKind::Item && !fits_in_place_of(ware.id + 1, trades)) return false;

    // A stock of 3 means two left; it falls to 2 and then to 1, which is SoldOut. The ware is
    // const, but in_stock is a reference into the running game.
    if (ware.in_stock > SoldOut) --ware.in_stock;
    settag(ware.buy_set_tag);
    add_gold(-ware.price);
    // The trade-ins go before the new item arrives, as the room test assumed.
    for (const Trade trade : trades) delitem(trade.item + 1, trade.count);
    hand_over(ware);
    // Last, so that the tags reflect the party and inventory after the deal.
    evalherotags();
    evalitemtags();
    return true;
}

std::vector<std::string> price_lines(const ShopStuf& stuf, ShopType type) {
    const std::string opening = type == ShopType::Buy ? readglobalstring(TextSlot::BuyTradeFor, "Trade for", 20)
                                                      : readglobalstring(TextSlot::JoinsFor, "Joins for", 20);
    std::string price = stuf.price > 0 ? money_text(stuf.price) : "";
    // With no gold price, the first trade-in starts the text, as in "Trade for 3 Potion".
    for (const Trade trade : loadtrades(stuf)) append_trade(price, trade, opening);
    return break_price(price);
}

std::vector<std::string> description_lines(std::string_view description) {
    constexpr std::size_t Width = 18;
    const std::size_t gap = description.find_last_of(" -,.", Width - 1);
    if (description.size() < Width || gap == std::string_view::npos || gap == 0) {
        return lines_with_text(std::string(description.substr(0, Width)));
    }
    // A blank at the break is dropped, while other separators stay on the first line: "Heals a
    // small-sized wound" breaks at index 13 into "Heals a small-" and "sized wound".
    const std::size_t kept = description[gap] == ' ' ? gap : gap + 1;
    return lines_with_text(std::string(description.substr(0, kept)), std::string(description.substr(gap + 1)));
}

}  // namespace zyr
