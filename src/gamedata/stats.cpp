/*
 * Turns old elemental flag bits into damage factors, and neutralizes the factors past the game's
 * element count.
 */
#include "gamedata/stats.h"

#include <algorithm>

#include "gamedata/general.h"
#include "gamedata/wordbuffer.h"

namespace zyr {

float old_element_factor(std::span<const int> words, int offset, int element) {
    if (element >= OldElementCount) return 1.0F;
    // Element 3 has its flags at bits 3, 11 and 19; weak and absorb together give -2.
    const auto flag = [&](int group) { return xreadbit(words, group * OldElementCount + element, offset); };
    return backcompat_element_dmg(flag(0), flag(1), flag(2));
}

void neutralize_unused_elements(ElementFactors& factors) {
    std::fill(factors.begin() + element_count(), factors.end(), 1.0F);
}

}  // namespace zyr
