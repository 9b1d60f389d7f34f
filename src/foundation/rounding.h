// Real numbers to integers, the same on every machine. A value out of range gives the nearer limit, and NaN gives 0.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace zyr {

// Drops the fraction.
template <typename Integer = int>
Integer truncate_to_int(double value) {
    using Limits = std::numeric_limits<Integer>;
    if (value >= static_cast<double>(Limits::max())) return Limits::max();
    if (value <= static_cast<double>(Limits::min())) return Limits::min();
    return std::isnan(value) ? 0 : static_cast<Integer>(value);
}

// The nearest integer, a half going to the even one. This is the program's usual conversion.
template <typename Integer = int>
Integer round_to_int(double value) {
    return truncate_to_int<Integer>(std::rint(value));
}

template <typename Integer = int>
Integer floor_to_int(double value) {
    return truncate_to_int<Integer>(std::floor(value));
}

}  // namespace zyr
