// The rules of buying items and hiring heroes, and how an offer is described.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "party/shops/counter.h"
#include "ui/listcursor.h"

namespace zyr {

enum class ShopType { Buy, Hire };

// The trade-ins that the entry really asks for.
std::vector<Trade> loadtrades(const ShopStuf& stuf);

bool room_to_hire();

// A row for each ware on offer, with its number in `dat`. It is enabled when the party can have it.
std::vector<SimpleMenu> list_offers(const Wares& wares, ShopType type);

// For an enabled offer. False, and nothing changes, when the inventory has no room for it.
bool purchase(const Ware& ware);

// One or two lines each, or none for an empty text.
std::vector<std::string> price_lines(const ShopStuf& stuf, ShopType type);
std::vector<std::string> description_lines(std::string_view description);

}  // namespace zyr
