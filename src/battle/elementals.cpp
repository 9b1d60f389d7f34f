/*
 * Gathers a hero's own factor and those of the worn equipment for each element, then reduces them
 * to one number by the formula the game has chosen. A factor multiplies damage: 1 is neutral, 0 is
 * immune and a negative one absorbs. Empty equipment slots hold a value that is not a number,
 * which the merging functions skip, so they differ from a real factor of 1 or 0.
 */
#include "battle/elementals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "foundation/util.h"
#include "gamedata/items.h"
#include "state/partytables.h"

namespace zyr {
namespace {

// The factors that the old flags stood for, alone and together.
constexpr double Resisted = 0.12;
constexpr double Doubled = 2.0;
constexpr double ResistedAndDoubled = 0.24;

constexpr float NoItem = std::numeric_limits<float>::quiet_NaN();

// A share of 0 gives `without` and 1 gives `with`. Beyond 1 it extrapolates: blend(1, 2, 2) is 3,
// which lets a factor of 3 stay 3.
double blend(double without, double with, double share) {
    return with * share + (1 - share) * without;
}

}  // namespace

ElementFactors calc_hero_elementals(int slot) {
    using Sources = std::array<float, EquipSlots + 1>;  // The hero, then each piece of equipment.
    std::array<Sources, MaxElements> sources{};
    for (int element = 0; element < element_count(); ++element) {
        sources[element].fill(NoItem);
        sources[element][0] = state::gam.hero[slot].elementals[element];
    }
    for (int piece = 0; piece < EquipSlots; ++piece) {
        const int item = state::eqstuf[slot][piece];
        if (item <= 0) continue;
        const std::vector<float> factors = loaditemelementals(item - 1);
        for (int element = 0; element < element_count(); ++element) sources[element][piece + 1] = factors[element];
    }

    const auto formula = static_cast<EquipMergeFormula>(state::gen[Gen::EquipMergeFormula]);
    ElementFactors merged = neutral_factors();
    for (int element = 0; element < element_count(); ++element) {
        merged[element] = equip_elemental_merge(sources[element], formula);
    }
    return merged;
}

float equip_elemental_merge(std::span<const float> values, EquipMergeFormula formula) {
    switch (formula) {
        case EquipMergeFormula::Compatible: return awful_compatible_equip_elemental_merging(values);
        case EquipMergeFormula::Multiplicative: return multiplicative_equip_elemental_merging(values);
        case EquipMergeFormula::Additive: return additive_equip_elemental_merging(values);
    }
    return 0;
}

float awful_compatible_equip_elemental_merging(std::span<const float> values) {
    double sign = 1;
    double resistance = -1;
    double doubling = -1;
    double exposure = 1;  // Falls to 0 as factors go from resistant to immune.
    for (const double value : values) {
        if (!isfinite(value)) continue;
        if (value < 0) sign = -1;
        const double size = std::abs(value);
        // Taking the largest share instead of adding them up is what keeps items from stacking.
        // Two factors of 2 give 2 here, but 4 by multiplication and 3 by addition.
        resistance = std::max(resistance, fuzzythreshold(size, 1, ResistedAndDoubled));
        doubling = std::max(doubling, fuzzy_strong_amount(size));
        exposure *= fuzzythreshold(size, 0, Resisted);
    }
    return static_cast<float>(sign * blend(1, Resisted, resistance) * blend(1, Doubled, doubling) * exposure);
}

float multiplicative_equip_elemental_merging(std::span<const float> values) {
    double sign = 1;  // Two absorbing items do not cancel out.
    double product = 1;
    for (const double value : values) {
        if (!isfinite(value)) continue;
        if (value < 0) sign = -1;
        product *= std::abs(value);
    }
    return static_cast<float>(sign * product);
}

float additive_equip_elemental_merging(std::span<const float> values) {
    double sum = 1;
    // Adds up the distances from 1. Factors of 2 and 0.5 give 1.5, while 0.5 and 0.25 give -0.25,
    // so several resistances can turn into absorption.
    for (const double value : values) {
        if (isfinite(value)) sum = sum + value - 1;
    }
    return static_cast<float>(sum);
}

double fuzzy_strong_amount(double value) {
    if (value <= Resisted) return 0;
    if (value <= ResistedAndDoubled) return (value - Resisted) / Resisted;
    if (value <= 1) return (1 - value) / (1 - ResistedAndDoubled);
    return value - 1;
}

}  // namespace zyr
