// Small functions on numbers and on text, which is always bytes.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zyr {

using std::isfinite;
using std::isnan;

constexpr int bitcount(std::uint32_t value) {
    return std::popcount(value);
}
constexpr int ceiling(int n) {
    return n;
}

// Unlike std::clamp it accepts crossed limits: `highest` is tested first. NaN gives `lowest`.
template <typename Number>
constexpr Number bound(Number n, Number lowest, Number highest) {
    if (n > highest) return highest;
    return n >= lowest ? n : lowest;
}

constexpr bool in_bound(int n, int lowest, int highest) {
    return lowest <= n && n <= highest;
}

template <typename Number>
constexpr Number large(Number first, Number second) {
    return second > first ? second : first;
}

template <typename Number>
constexpr Number small(Number first, Number second) {
    return second < first ? second : first;
}

// `value` + `inc`, wrapped into `min` .. `max` from any distance. An empty range gives `min`.
template <typename Integer>
constexpr Integer loopvar(Integer value, Integer min, Integer max, Integer inc) {
    const Integer count = max - min + 1;
    if (count <= 0) return min;
    const Integer remainder = (value + inc - min) % count;
    return min + (remainder < 0 ? remainder + count : remainder);
}

// 0 at `low`, 1 at `high`, linear between them and level beyond. `low` may be the greater.
double fuzzythreshold(double value, double low, double high);

// Cut to `size`, or filled up to it with whole copies of `pad`.
std::string rpad(std::string_view text, std::string_view pad, int size);
// The length of the common beginning.
int length_matching(std::string_view first, std::string_view second);

// Whether the text is "0", or a number other than zero with nothing after it.
bool is_int(std::string_view text);
// Takes leading blanks, an optional minus and digits, and nothing else: "+5" and "12 " give `fallback`, "-" gives 0.
int str2int(std::string_view text, int fallback = 0);
// The decimal text, after a blank unless it is negative.
std::string xstr(int number);
// `zerocaption` for 0, else the decimal text of `n` + `displayoffset`.
std::string zero_default(int n, std::string_view zerocaption, int displayoffset = 0);
std::string iif_string(bool condition, std::string_view if_true, std::string_view if_false);

// Adds `offset` to every character code, wrapping within a byte.
std::string rotascii(std::string_view text, int offset);
// Returns the number of replacements; a negative `maxtimes` sets no limit. Inserted text is not searched again.
int replacestr(std::string& buffer, std::string_view replacewhat, std::string_view withwhat, int maxtimes = -1);
// Keeps only the characters that occur in `allowed`.
std::string exclusive(std::string_view text, std::string_view allowed);

// Only A-Z and a-z have a case.
std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);
bool equal_ignoring_case(std::string_view first, std::string_view second);
constexpr bool is_digit(char character) {
    return character >= '0' && character <= '9';
}
// Whether the text is one or more of the digits 0 to 9, and nothing else.
constexpr bool all_digits(std::string_view text) {
    for (const char character : text) {
        if (!is_digit(character)) return false;
    }
    return !text.empty();
}

// Without the leading, the trailing, or both runs of `characters`.
std::string ltrim(std::string_view text, std::string_view characters = " ");
std::string rtrim(std::string_view text, std::string_view characters = " ");
std::string trim(std::string_view text, std::string_view characters = " ");

// Breaks the text into lines of at most `width` characters (at least 1), at blanks where it can.
std::string wordwrap(std::string_view text, int width, char separator = '\n');
// The pieces between separators: always one more than there are separators.
std::vector<std::string> split(std::string_view text, char separator = '\n');
// The width in pixels of the longest line, at 8 to a character.
int textwidth(std::string_view text);

}  // namespace zyr
