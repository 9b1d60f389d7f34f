#include "foundation/random.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <random>

#include "foundation/rounding.h"
#include "foundation/util.h"

namespace zyr {

namespace {

std::mt19937 game_generator;

// The standard distributions differ between libraries, and a recording must replay anywhere.
double to_fraction(std::uint32_t bits) {
    return bits / 0x1p32;
}

}  // namespace

void seed_random(double seed) {
    const auto bits = std::bit_cast<std::uint64_t>(seed);
    std::seed_seq halves{static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32)};
    game_generator.seed(halves);
}

void forget_seed() {
    game_generator = std::mt19937();
}

double random_fraction() {
    return to_fraction(game_generator());
}

int random_below(int limit) {
    return floor_to_int(random_fraction() * limit);
}

int range(int number, int percent) {
    using Limits = std::numeric_limits<int>;
    // The order of these operations decides how some spreads are rounded: 14 and 75 give 11, not 10.
    const auto spread = round_to_int<std::int64_t>(number / 100.0 * percent);
    const auto offset = floor_to_int<std::int64_t>(random_fraction() * 2 * static_cast<double>(spread));
    return static_cast<int>(bound<std::int64_t>(number - spread + offset, Limits::min(), Limits::max()));
}

double unseeded_random_fraction() {
    static std::random_device source;
    return to_fraction(source());
}

}  // namespace zyr
