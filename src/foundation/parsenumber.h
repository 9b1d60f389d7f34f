// The number that a text begins with, whatever follows it and whatever the locale; 0 when there is none.
#pragma once

#include <cstdint>
#include <string_view>

namespace zyr {

// Blanks, an optional sign and digits. A number that does not fit wraps around.
std::int64_t leading_int64(std::string_view text);
int leading_int(std::string_view text);

// Blanks, an optional sign, digits with an optional fraction, and an optional exponent. No "inf", "nan" or hexadecimal.
double leading_double(std::string_view text);

}  // namespace zyr
