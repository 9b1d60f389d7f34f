// Shops, and the items and heroes that they offer.
#pragma once

#include <array>
#include <string>

#include "foundation/enumarray.h"

namespace zyr {

constexpr int MaxShops = 100;
constexpr int ShopStufCount = 50;

// The entries that a shop's menu can have, in the order of the menu.
enum class ShopService { Buy, Sell, Hire, Inn, Equip, Save, Map, Team };
constexpr int ShopServiceCount = 8;

struct ShopDef {
    std::string name;
    int last_stuf = 0;  // The last entry in use. Always below ShopStufCount; -1 when there is none.
    EnumArray<ShopService, bool, ShopServiceCount> services{};
    int inn_price = 0;
    int inn_script = 0;

    friend bool operator==(const ShopDef&, const ShopDef&) = default;
};

enum class StufKind { Item, Hero };

// What selling the item does to the shop's stock of it.
enum class SellType { Normal, MakesUnlimited, AddsToStock, Refused };

// Items that change hands in place of money. The lump stores the item plus one and the count less one.
struct Trade {
    int item = -1;  // Negative for none.
    int count = 1;

    friend bool operator==(Trade, Trade) = default;
    constexpr bool used() const { return item >= 0; }
};

constexpr int TradeInCount = 4;
constexpr int UnlimitedStock = -1;

// An item for sale or a hero for hire.
struct ShopStuf {
    std::string name;
    StufKind kind = StufKind::Item;
    int id = 0;
    int stock = 0;  // At the start of a game. Any negative number is unlimited.
    int buy_require_tag = 0;
    int sell_require_tag = 0;
    int buy_set_tag = 0;
    int sell_set_tag = 0;
    int price = 0;
    std::array<Trade, TradeInCount> trade_ins;
    // These two share a word: an entry that is read has both, and the writer takes the one that suits the kind.
    int hero_level = 0;
    SellType sell_type = SellType::Normal;
    int sell_price = 0;
    Trade sell_exchange;

    friend bool operator==(const ShopStuf&, const ShopStuf&) = default;
};

using ShopStufList = std::array<ShopStuf, ShopStufCount>;

// Whatever the lumps lack reads as zeros.
ShopDef load_shop(int shop);
ShopStufList loadshopstuf(int shop);

void save_shop(const ShopDef& definition, int shop);
void saveshopstuf(const ShopStufList& entries, int shop);

}  // namespace zyr
