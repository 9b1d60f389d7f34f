/*
 * Works out what a shop gives for an item, puts it into words, and carries out the sale. Both the
 * text and the sale start from sale_terms(), so the player reads the same terms that he gets. A
 * sale first takes the item and hands over the exchange, and touches gold, stock and tags only
 * once that has succeeded.
 */
#include "party/shops/selling.h"

#include <algorithm>

#include "foundation/rounding.h"
#include "gamedata/items.h"
#include "gamedata/tagstore.h"
#include "party/inventory.h"
#include "party/screens/screenparts.h"
#include "state/partytables.h"
#include "state/tags.h"

namespace zyr {
namespace {

bool deals_in(const Ware& ware, int item) {
    return ware.kind == StufKind::Item && ware.id == item;
}

// These are copies, because give_what_fits() counts them down. The exchanges of several matching
// entries add up, while for the price the last entry wins.
std::vector<Trade> exchanges_for(const Wares& wares, int item) {
    std::vector<Trade> exchanges;
    for (const Ware& ware : wares) {
        if (deals_in(ware, item) && ware.sell_exchange.used()) exchanges.push_back(ware.sell_exchange);
    }
    return exchanges;
}

// Gives as many as fit, and leaves the rest in the trades. True when there is no rest.
bool give_what_fits(std::vector<Trade>& trades) {
    for (Trade& trade : trades) {
        // The inventory calls take the item number plus 1, while a trade holds the plain one. With
        // a count of 5 and room for 3, three are given and 2 stay in the trade.
        const int given = std::min(trade.count, room_for_item(trade.item + 1));
        getitem(trade.item + 1, given);
        trade.count -= given;
    }
    return std::ranges::all_of(trades, [](Trade trade) { return trade.count == 0; });
}

// The exchange goes into the slot that the sale frees only when there is no other room.
bool exchange_items(int inventory_slot, std::vector<Trade> exchanges) {
    // The copy is needed because the first pass may already have added items when the second finds
    // no room.
    auto before = state::inventory;
    give_what_fits(exchanges);
    consumeitem(inventory_slot);
    if (give_what_fits(exchanges)) return true;
    state::inventory = std::move(before);
    return false;
}

void note_sale(const Ware& ware) {
    settag(ware.sell_set_tag);
    if (ware.sell_type == SellType::MakesUnlimited) ware.in_stock = UnlimitedStock;
    if (ware.sell_type == SellType::AddsToStock && ware.in_stock >= SoldOut) ++ware.in_stock;
}

}  // namespace

SaleTerms sale_terms(const Wares& wares, int item) {
    const ItemData data = loaditemdata(item);
    // A value of 25 gives a price of 12. The entries below can turn `refused` on, but not off
    // again.
    SaleTerms terms{.price = floor_to_int(data.value * 0.5), .refused = data.use_mode == ItemUseMode::Unsellable};
    for (const Ware& ware : wares) {
        // The tag counts even when the entry is a hero who has the item's number.
        if (ware.id == item && !istag(ware.sell_require_tag, ware.sell_require_tag <= 0)) terms.refused = true;
        if (!deals_in(ware, item)) continue;
        terms.price = ware.sell_price;
        if (ware.sell_type == SellType::Refused) terms.refused = true;
    }
    return terms;
}

std::string describe_sale(const Wares& wares, int item) {
    const SaleTerms terms = sale_terms(wares, item);
    if (terms.refused) return readglobalstring(TextSlot::CannotSell, "CANNOT SELL", 20);

    std::string text;
    if (terms.price > 0) text = readglobalstring(TextSlot::Worth, "Worth", 20) + " " + money_text(terms.price);
    for (const Trade exchange : exchanges_for(wares, item)) {
        append_trade(text, exchange, readglobalstring(TextSlot::SellTradeFor, "Trade for", 20));
    }
    return text.empty() ? readglobalstring(TextSlot::WorthNothing, "Worth Nothing", 20) : text;
}

bool sell_from_slot(const Wares& wares, int inventory_slot) {
    // The slot must be in use. The number is read before the sale, which may empty the slot.
    const int item = state::inventory[inventory_slot].id;
    const SaleTerms terms = sale_terms(wares, item);
    if (terms.refused || !exchange_items(inventory_slot, exchanges_for(wares, item))) return false;

    add_gold(terms.price);
    for (const Ware& ware : wares) {
        if (deals_in(ware, item)) note_sale(ware);
    }
    evalitemtags();
    return true;
}

}  // namespace zyr
