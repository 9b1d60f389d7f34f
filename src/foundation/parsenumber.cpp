#include "foundation/parsenumber.h"

#include <charconv>
#include <limits>

#include "foundation/util.h"

namespace zyr {

namespace {

// Removes the leading blanks and a sign from `text`, and returns -1 or 1.
int take_sign(std::string_view& text) {
    while (text.starts_with(' ')) text.remove_prefix(1);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    return negative ? -1 : 1;
}

// For a number that no double can hold: whether it is too near zero, rather than too great.
bool underflows(std::string_view number) {
    const std::size_t exponent = number.find_first_of("eE");
    if (exponent != std::string_view::npos) return number[exponent + 1] == '-';
    return number[number.find_first_not_of('0')] == '.';
}

}  // namespace

std::int64_t leading_int64(std::string_view text) {
    const int sign = take_sign(text);
    std::int64_t value = 0;
    for (const char character : text) {
        if (!is_digit(character)) break;
        value = value * 10 + sign * (character - '0');
    }
    return value;
}

int leading_int(std::string_view text) {
    return static_cast<int>(leading_int64(text));
}

double leading_double(std::string_view text) {
    const int sign = take_sign(text);
    if (text.empty() || !(is_digit(text.front()) || text.front() == '.')) return 0.0;

    double value = 0.0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    if (parsed.ec == std::errc::result_out_of_range && !underflows({text.data(), parsed.ptr})) {
        value = std::numeric_limits<double>::infinity();
    }
    return sign * value;
}

}  // namespace zyr
