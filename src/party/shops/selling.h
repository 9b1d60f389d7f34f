// The rules of selling. An item goes for half its value, unless the shop has an entry for it that says otherwise.
#pragma once

#include <string>

#include "party/shops/counter.h"

namespace zyr {

struct SaleTerms {
    int price = 0;
    bool refused = false;
};

// `item` is the plain number.
SaleTerms sale_terms(const Wares& wares, int item);
std::string describe_sale(const Wares& wares, int item);

// Sells one from a used slot. False, and nothing changes, when the shop refuses it or the exchange would not fit.
bool sell_from_slot(const Wares& wares, int inventory_slot);

}  // namespace zyr
