// The screen on which items are bought or heroes hired.
#pragma once

#include "party/shops/buying.h"

namespace zyr {

// It closes by itself when there is nothing left to offer.
void buystuff(int shop, ShopType type, const ShopDef& definition);

}  // namespace zyr
