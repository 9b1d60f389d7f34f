// The screen on which the party sells from its inventory.
#pragma once

#include "gamedata/shops.h"

namespace zyr {

void sellstuff(int shop, const ShopDef& definition);

}  // namespace zyr
