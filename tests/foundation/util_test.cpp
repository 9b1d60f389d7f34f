/*
 * Checks small numeric, random, parsing, text, date and base64 helpers, mostly through tables of
 * inputs and expected results. The cases gather at the edges: reversed or empty ranges, values too
 * large for the result type, malformed text and buffers that are too short. Random ranges are
 * judged by the extremes of many draws, while the seeded sequence is compared value by value.
 */
#include "foundation/util.h"

#include <gmock/gmock.h>

#include <climits>
#include <set>

#include "foundation/base64.h"
#include "foundation/datetime.h"
#include "foundation/parsenumber.h"
#include "foundation/random.h"
#include "foundation/rounding.h"

namespace zyr {
namespace {

using testing::ElementsAre;

std::set<int> results_of_range(int number, int percent) {
    std::set<int> results;
    // The test needs both extremes to turn up. The widest range used for that has 122 values, so
    // with even draws the chance of missing a given one in 5000 is about e to the power of -41.
    for (int draw = 0; draw < 5000; ++draw) results.insert(range(number, percent));
    return results;
}

TEST(Numbers, BoundTestsTheUpperLimitFirst) {
    // The limits are reversed on purpose: 5 exceeds the upper limit 3 and gives 3, while 1 passes
    // that test and is then raised to the lower limit 10.
    EXPECT_EQ(bound(5, 10, 3), 3);
    EXPECT_EQ(bound(1, 10, 3), 10);
    EXPECT_EQ(bound(std::nan(""), 2.0, 3.0), 2.0);
}

TEST(Numbers, LoopvarWrapsFromAnyDistance) {
    EXPECT_EQ(loopvar(9, 0, 9, 1), 0);
    EXPECT_EQ(loopvar(0, 0, 9, -1), 9);
    // 5 - 27 = -22, and the range holds ten values, so three turns of 10 lead to 8.
    EXPECT_EQ(loopvar(5, 0, 9, -27), 8);
    EXPECT_EQ(loopvar(20, -1, 2, 0), 0);
    // The range is empty, so there is no length to wrap by; the result is 0.
    EXPECT_EQ(loopvar(0, 0, -1, 1), 0);
}

TEST(Numbers, FuzzyThresholdRisesOrFalls) {
    // One step of the four between 2 and 6 gives 0.25. With the ends exchanged the slope falls,
    // and three of four steps are left.
    EXPECT_EQ(fuzzythreshold(3, 2, 6), 0.25);
    EXPECT_EQ(fuzzythreshold(3, 6, 2), 0.75);
    // Equal ends leave no slope to divide by and act as a step: 0 at the threshold and 1 beyond
    // it.
    EXPECT_EQ(fuzzythreshold(2, 2, 2), 0.0);
    EXPECT_EQ(fuzzythreshold(3, 2, 2), 1.0);
}

TEST(Numbers, HalvesRoundToEvenAndExtremesSaturate) {
    const std::pair<double, int> cases[] = {{0.5, 0},        {1.5, 2},         {2.5, 2},         {-3.5, -4},
                                            {1e30, INT_MAX}, {-1e30, INT_MIN}, {std::nan(""), 0}};
    for (const auto& [value, rounded] : cases) EXPECT_EQ(round_to_int(value), rounded) << value;
    // 2 to the power of 63 is one more than INT64_MAX, so a plain conversion would be undefined.
    EXPECT_EQ(round_to_int<std::int64_t>(0x1p63), INT64_MAX);
    EXPECT_EQ(floor_to_int(-0.5), -1);
}

TEST(Random, RangeStopsOneShortOfItsUpperEnd) {
    struct Case {
        int number, percent, lowest, highest;
    };
    // 10 percent of 100 spans 90 to 110, but 110 itself is not drawn, so 109 is the highest. The
    // same holds below zero, where -110 is included and -90 is not.
    for (const Case& each :
         {Case{100, 10, 90, 109}, {10, 0, 10, 10}, {14, 75, 3, 24}, {82, 75, 21, 142}, {-100, 10, -110, -91}}) {
        const std::set<int> results = results_of_range(each.number, each.percent);
        EXPECT_EQ(*results.begin(), each.lowest) << each.number;
        EXPECT_EQ(*results.rbegin(), each.highest) << each.number;
    }
    // 20 percent above INT_MAX does not fit an int, and a wrapped bound would show up as negative
    // results.
    EXPECT_GT(*results_of_range(INT_MAX, 20).begin(), 0);
}

TEST(Random, TheSeedAloneDecidesTheSequence) {
    seed_random(0.25);
    const double first = random_fraction();
    seed_random(0.75);
    EXPECT_NE(random_fraction(), first);
    seed_random(0.25);
    // The unseeded draw must not advance the seeded sequence, or the next value would differ from
    // the first.
    unseeded_random_fraction();
    EXPECT_EQ(random_fraction(), first);
}

TEST(NumberText, Str2intTakesOnlyAMinusAndDigits) {
    // Text that is not wholly a number gives the default 99, even for one trailing space. A lone
    // minus counts as 0.
    const std::pair<const char*, int> cases[] = {{"  -12", -12}, {"007", 7}, {"-", 0},    {"12 ", 99},
                                                 {"", 99},       {"+5", 99}, {"--1", 99}, {"-2147483648", INT_MIN}};
    for (const auto& [text, value] : cases) EXPECT_EQ(str2int(text, 99), value) << text;
}

TEST(NumberText, IsInt) {
    // The rules differ from str2int: a plus sign is accepted here, but surplus leading zeros are
    // not.
    for (const char* text : {"0", "-4", " +12"}) EXPECT_TRUE(is_int(text)) << text;
    for (const char* text : {"", "00", "4x", "4 ", "1.5"}) EXPECT_FALSE(is_int(text)) << text;
}

TEST(NumberText, LeadingNumbersAreDecimalOnly) {
    // Reading stops where the decimal number ends, so "0x10" is 0 and "2e" is 2. The words "inf"
    // and "nan", which strtod would accept, give 0, but an exponent that is too large still gives
    // infinity.
    const std::pair<const char*, double> cases[] = {{" -1.5e2x", -150}, {"+.5", 0.5},       {"2e", 2},  {"0x10", 0},
                                                    {"inf", 0},         {"nan", 0},         {"--1", 0}, {".", 0},
                                                    {"1e-999", 0},      {"1e999", HUGE_VAL}};
    for (const auto& [text, value] : cases) EXPECT_EQ(leading_double(text), value) << text;
    EXPECT_EQ(leading_int64(" -5000000000 apples"), -5000000000);
}

TEST(Text, Wordwrap) {
    struct Case {
        const char* text;
        int width;
        const char* wrapped;
    };
    // A break replaces the space it falls on, so a leading space before a word that is too long
    // leaves an empty line. Longer words are cut at the width, and widths below 1 act as 1.
    for (const Case& each : {Case{"aaaa bbbb cccc", 9, "aaaa bbbb\ncccc"},
                             {"abcdefghij", 4, "abcd\nefgh\nij"},
                             {"a\nb c defg\n", 4, "a\nb c\ndefg\n"},
                             {" abcde", 4, "\nabcd\ne"},
                             {"abcd ", 4, "abcd\n"},
                             {"abc", 0, "a\nb\nc"},
                             {"ab", -3, "a\nb"}}) {
        EXPECT_EQ(wordwrap(each.text, each.width), each.wrapped);
    }
}

TEST(Text, SplitKeepsEmptyPieces) {
    EXPECT_THAT(split("a,,b,", ','), ElementsAre("a", "", "b", ""));
    EXPECT_THAT(split(""), ElementsAre(""));
    // The width is that of the longest line: four characters of 8 units.
    EXPECT_EQ(textwidth("ab\ncdef"), 32);
}

TEST(Text, ReplacestrNeverSearchesWhatItInserted) {
    std::string text = "aaa";
    // Three single letters become six. Rescanning inserted text would not come to an end here, as
    // the replacement contains the search string.
    EXPECT_EQ(replacestr(text, "a", "aa"), 3);
    // The limit of 2 leaves the last pair alone.
    EXPECT_EQ(replacestr(text, "aa", "b", 2), 2);
    EXPECT_EQ(text, "bbaa");
}

TEST(Text, SmallHelpers) {
    EXPECT_EQ(rpad("abc", "-", 2), "ab");
    // The padding is added whole, so the result may be longer than asked: five characters instead
    // of four.
    EXPECT_EQ(rpad("a", "xy", 4), "axyxy");
    // Codes wrap within a byte: 1 - 2 becomes 0xFF.
    EXPECT_EQ(rotascii("a\xFF\x01", -2), "_\xFD\xFF");
    EXPECT_EQ(length_matching("abc", "ab"), 2);
    // A number that is not negative gets a space where the minus sign would stand.
    EXPECT_EQ(xstr(0) + xstr(-5), " 0-5");
    EXPECT_EQ(trim("  a b ") + trim("  "), "a b");
    EXPECT_EQ(date_text({2026, 8, 1}) + time_text({.hour = 9, .minute = 5}), "08-01-202609:05:00");
}

TEST(Base64, EncodesAndDecodes) {
    // The last input was chosen for its bits: they split into 62, 63, 63 and 62, which covers both
    // non-alphanumeric characters.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF\xFE", "+//+"}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(base64_encode_alloc(bytes), text);
        EXPECT_EQ(base64_decode_alloc(text), bytes);
    }
    // Decoding is strict: padding must be complete and at the end, and nothing may follow it or
    // stand between the characters.
    for (const char* text : {"Zg", "Zg=", "Z===", "Zg=a", "Zg==Zg==", "Zm 8"}) {
        EXPECT_FALSE(base64_decode_alloc(text)) << text;
    }
}

TEST(Base64, FixedBuffersGetWhatFits) {
    std::string out = "......";
    // Four characters and a terminating zero are written, and the sixth byte keeps its dot. The
    // longer text below fills the buffer and leaves no room for a terminator.
    base64_encode("f", out);
    EXPECT_EQ(out, std::string("Zg==\0.", 6));
    base64_encode("foobar", out);
    EXPECT_EQ(out, "Zm9vYm");

    const Base64Decoded decoded = base64_decode("Zm9vYm", out);
    // The input stops in the middle of a group, so it is not valid, yet the bytes that were
    // complete are delivered: "Zm9v" gives "foo" and "Ym" one more.
    EXPECT_FALSE(decoded.valid);
    EXPECT_EQ(out.substr(0, decoded.length), "foob");
}

}  // namespace
}  // namespace zyr
