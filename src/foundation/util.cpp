/*
 * Holds text helpers that mostly read a view and return a new string, and a few on numbers.
 * replacestr() is the exception, as it changes its buffer in place. Both case conversions and
 * rotascii() run through converted(), and trim() and textwidth() are built from their neighbours.
 * The number tests check the shape of the text themselves and leave the reading of digits to
 * leading_int().
 */
#include "foundation/util.h"

#include <algorithm>
#include <iterator>

#include "foundation/parsenumber.h"

namespace zyr {

namespace {

constexpr auto NotFound = std::string_view::npos;

constexpr char lower_letter(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

constexpr char upper_letter(char character) {
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

template <typename Conversion>
std::string converted(std::string_view text, Conversion conversion) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), conversion);
    return result;
}

}  // namespace

double fuzzythreshold(double value, double low, double high) {
    // Negating all three values turns the range round, so this recurses once at most. For value 3,
    // low 10 and high 0 it works on -3, -10 and 0, which gives 7 / 10 = 0.7.
    if (low > high) return fuzzythreshold(-value, -low, -high);
    // With equal limits one of these two tests catches every ordinary number, so the division by
    // zero below is not reached.
    if (value <= low) return 0.0;
    if (value >= high) return 1.0;
    return (value - low) / (high - low);
}

std::string rpad(std::string_view text, std::string_view pad, int size) {
    // A negative size is raised to 0, since as an unsigned count it would be huge and keep the
    // whole text. The loop needs a pad that is not empty, or it would never end.
    std::string result(text.substr(0, large(size, 0)));
    while (!pad.empty() && std::ssize(result) < size) result += pad;
    return result;
}

int length_matching(std::string_view first, std::string_view second) {
    const auto difference = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
    return static_cast<int>(difference.first - first.begin());
}

bool is_int(std::string_view text) {
    // A further digit changes the number only if the number runs to the end of the text.
    const int value = leading_int(text);
    // For "12" the two readings are 12 and 121, so it passes; for "12a" both are 12, so it fails.
    // Zero is let in only by the exact text "0".
    return text == "0" || (value != 0 && leading_int(std::string(text) + '1') != value);
}

int str2int(std::string_view text, int fallback) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == NotFound) return fallback;
    const std::string_view digits = text.substr(text[start] == '-' ? start + 1 : start);
    // The test sees the text after the blanks and one minus, so "- 5" and "--5" give the fallback.
    // It also holds for no digits at all, which is how "-" gets through.
    return std::all_of(digits.begin(), digits.end(), is_digit) ? leading_int(text) : fallback;
}

std::string xstr(int number) {
    return (number >= 0 ? " " : "") + std::to_string(number);
}

std::string zero_default(int n, std::string_view zerocaption, int displayoffset) {
    // The test is on `n` before the offset: 1 with an offset of -1 gives "0", not the caption.
    return n == 0 ? std::string(zerocaption) : std::to_string(n + displayoffset);
}

std::string iif_string(bool condition, std::string_view if_true, std::string_view if_false) {
    return std::string(condition ? if_true : if_false);
}

std::string rotascii(std::string_view text, int offset) {
    // The sum is an int and the cast keeps its low byte, so a second call with the negated offset
    // restores the text.
    return converted(text, [offset](char character) { return static_cast<char>(character + offset); });
}

int replacestr(std::string& buffer, std::string_view replacewhat, std::string_view withwhat, int maxtimes) {
    // An empty text would be found at position 0 again and again without moving on.
    if (replacewhat.empty()) return 0;
    std::string result;
    std::string_view rest = buffer;
    int count = 0;
    for (; maxtimes < 0 || count < maxtimes; ++count) {
        const std::size_t found = rest.find(replacewhat);
        if (found == NotFound) break;
        result.append(rest.substr(0, found)).append(withwhat);
        rest.remove_prefix(found + replacewhat.size());
    }
    // `rest` still points into `buffer`, so the buffer may change only after the tail has been
    // copied. Replacing "aa" by "b" in "aaa" leaves "a" as the tail and gives "ba".
    if (count > 0) buffer = result.append(rest);
    return count;
}

std::string exclusive(std::string_view text, std::string_view allowed) {
    std::string result(text);
    std::erase_if(result, [allowed](char character) { return allowed.find(character) == NotFound; });
    return result;
}

std::string to_lower(std::string_view text) {
    return converted(text, lower_letter);
}

std::string to_upper(std::string_view text) {
    return converted(text, upper_letter);
}

bool equal_ignoring_case(std::string_view first, std::string_view second) {
    return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                      [](char a, char b) { return lower_letter(a) == lower_letter(b); });
}

std::string ltrim(std::string_view text, std::string_view characters) {
    // If nothing is left to keep, the search gives npos, and substr() would throw on it; the text
    // size gives "" instead.
    return std::string(text.substr(std::min(text.find_first_not_of(characters), text.size())));
}

std::string rtrim(std::string_view text, std::string_view characters) {
    // If nothing is left to keep, npos + 1 wraps to 0 and the result is "".
    return std::string(text.substr(0, text.find_last_not_of(characters) + 1));
}

std::string trim(std::string_view text, std::string_view characters) {
    return ltrim(rtrim(text, characters), characters);
}

std::string wordwrap(std::string_view text, int width, char separator) {
    const std::size_t longest = large(width, 1);
    std::string result;
    result.reserve(text.size() + text.size() / longest);
    while (text.size() > longest) {
        // A break just after a full line still counts, so the search takes in one character more.
        const std::string_view window = text.substr(0, longest + 1);
        // An existing separator wins over a blank, and the first one counts, so that the width is
        // measured afresh from there. Otherwise the last blank that fits is taken.
        std::size_t line_break = window.find(separator);
        if (line_break == NotFound) line_break = window.rfind(' ');

        result.append(text.substr(0, std::min(line_break, longest))).push_back(separator);
        // The blank or separator at the break is dropped, as a separator has just been written for
        // it; a cut inside a word drops nothing. At width 5 "hello world" gives "hello" and
        // "world", and "abcdefgh" gives "abcde" and "fgh". At least one character goes each time,
        // so the loop ends.
        text.remove_prefix(line_break == NotFound ? longest : line_break + 1);
    }
    result.append(text);
    return result;
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    pieces.reserve(std::count(text.begin(), text.end(), separator) + 1);
    for (std::size_t end = text.find(separator); end != NotFound; end = text.find(separator)) {
        pieces.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    // What follows the last separator is a piece even when empty, so "" gives one empty piece and
    // "a\n" gives "a" and "".
    pieces.emplace_back(text);
    return pieces;
}

int textwidth(std::string_view text) {
    constexpr int CharacterWidth = 8;
    std::size_t longest = 0;
    for (const std::string& line : split(text)) longest = large(longest, line.size());
    return static_cast<int>(longest) * CharacterWidth;
}

}  // namespace zyr
