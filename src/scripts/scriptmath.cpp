/*
 * Carries out one operator on the first two arguments. try_common_math gets the first try; the
 * switch sees only what that declined, which is the rare operators and the operands that must be
 * reported. Errors in arithmetic go through refuse(), and those in variables through readscriptvar
 * and writescriptvar.
 */
#include "scripts/scriptmath.h"

#include <fmt/core.h>

#include <cmath>
#include <limits>

#include "foundation/random.h"
#include "foundation/rounding.h"
#include "scripts/scripterr.h"

namespace zyr {
namespace {

void refuse(std::string_view message) {
    scripterr(message, ErrorLevel::BadOperation);
}

void draw_random(int a, int b) {
    // A double, because the full range of int holds 4294967296 values, too many for an int. From 3
    // to 5 the count is 3, and a fraction of 0.5 gives 3 + 1 = 4.
    const double count = static_cast<double>(b) - a + 1;
    state::scriptret = static_cast<int>(a + floor_to_int<std::int64_t>(random_fraction() * count));
}

// A power that fits in 64 bits wraps around, and a greater one gives the most negative number.
void raise_to_power(int a, int b) {
    if (a == 0 && b < 0) return refuse(fmt::format("Tried to take negative power of zero, 0^{}", b));
    const double power = std::pow(a, b);
    const bool fits = power >= -0x1p63 && power < 0x1p63;
    // The cast keeps the low 32 bits, so 2^31 gives -2147483648 and 2^32 gives 0, while 2^64 does
    // not fit and gives -2147483648.
    state::scriptret = fits ? static_cast<int>(round_to_int<std::int64_t>(power)) : std::numeric_limits<int>::min();
}

void take_square_root(int a) {
    if (a < 0) return refuse(fmt::format("Tried to take squareroot of {}", a));
    state::scriptret = round_to_int(std::sqrt(a));
}

}  // namespace

void scriptmath(MathOp op) {
    const int a = state::retvals[0];
    const int b = state::retvals[1];
    if (try_common_math(op, a, b, top_script().heap, state::scriptret)) return;
    switch (op) {
        case MathOp::Random: return draw_random(a, b);
        case MathOp::Exponent: return raise_to_power(a, b);
        case MathOp::Sqrt: return take_square_root(a);
        // Only a zero b gets this far, hence the fixed 0 in the text.
        case MathOp::Mod: return refuse(fmt::format("division by zero: {},mod,0", a));
        case MathOp::Divide: return refuse(fmt::format("division by zero: {}/0", a));
        case MathOp::SetVar: state::scriptret = b; return writescriptvar(a, b);
        case MathOp::Inc: return writescriptvar(a, readscriptvar(a) + b);
        case MathOp::Dec: return writescriptvar(a, readscriptvar(a) - b);
        default: return scripterr(fmt::format("unsupported math function id {}", to_int(op)), ErrorLevel::Corrupt);
    }
}

}  // namespace zyr
