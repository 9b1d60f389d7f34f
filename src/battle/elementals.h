// How much damage of each element a hero takes: the hero's own factors merged with those of the equipment.
#pragma once

#include <span>

#include "gamedata/general.h"
#include "gamedata/stats.h"

namespace zyr {

// For a party slot, by the game's formula. Elements that the game lacks get 1.
ElementFactors calc_hero_elementals(int slot);

// Merges the factors of one element, skipping those that are not finite. An unknown formula gives 0.
float equip_elemental_merge(std::span<const float> values, EquipMergeFormula formula);

// Agrees with the weak, strong and absorb flags of old games, which did not stack, and blends between their values.
float awful_compatible_equip_elemental_merging(std::span<const float> values);
float multiplicative_equip_elemental_merging(std::span<const float> values);
float additive_equip_elemental_merging(std::span<const float> values);

// How far a factor amounts to the old flag that doubled damage.
double fuzzy_strong_amount(double value);

}  // namespace zyr
