// The stats and elemental damage factors that heroes, enemies, items and attacks have in common.
#pragma once

#include <array>
#include <span>

#include "foundation/enumarray.h"

namespace zyr {

enum class Stat {
    Hp,
    Mp,
    Str,  // Attack.
    Acc,  // Aim.
    Def,
    Dog,  // Dodge.
    Mag,
    Wil,  // Will.
    Spd,
    Ctr,   // Counter.
    Foc,   // Focus, which lowers MP costs.
    Hits,  // Extra hits.

    // Attacks can target these too, but only combatants have them: they are not part of Stats.
    Poison,
    Regen,
    Stun,
    Mute,
};

constexpr int StatCount = 12;
constexpr int BattleStatCount = 16;

using Stats = EnumArray<Stat, int, StatCount>;

constexpr int MaxElements = 64;

// Before damage factors, games had eight elements with three flags each, and eight enemy types (now elements 8-15).
constexpr int OldElementCount = 8;
constexpr int OldElementAndTypeCount = 16;

// What damage of each element is multiplied by: 1 is normal, 0 immune, and a negative factor absorbs.
using ElementFactors = std::array<float, MaxElements>;

constexpr ElementFactors neutral_factors() {
    ElementFactors factors{};
    factors.fill(1.0F);
    return factors;
}

// The damage factor that an element's three old flags stand for.
constexpr float backcompat_element_dmg(bool weak, bool strong, bool absorb) {
    return (weak ? 2.0F : 1.0F) * (strong ? 0.12F : 1.0F) * (absorb ? -1.0F : 1.0F);
}

// The same from the bit set at word `offset`: eight weak flags, eight strong and eight absorb. Later elements get 1.
float old_element_factor(std::span<const int> words, int offset, int element);

// Sets the factors of the elements that the game lacks to 1.
void neutralize_unused_elements(ElementFactors& factors);

}  // namespace zyr
