/*
 * Checks the functions that turn numbers into display text, place centred strings, escape and
 * decode bytes, and strip file names. They are called with plain values and judged by what they
 * return. The escape tests also compare the log, since broken codes are reported there while
 * decoding goes on.
 */
#include "foundation/textformat.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numeric>

#include "support/testfiles.h"

namespace zyr {
namespace {

TEST(TextFormat, Durations) {
    EXPECT_EQ(seconds2str(125, " %m: %S"), " 2: 05");
    // Small letters give whole totals and capitals the two-digit part within the next larger unit:
    // 3725 seconds are 62 minutes in all, but minute 02 of hour 1.
    EXPECT_EQ(seconds2str(3725, "%h:%M:%S %H %m"), "1:02:05 01 62");
    // "%%" yields one percent sign. The unknown "%x" and the lone "%" at the end vanish.
    EXPECT_EQ(seconds2str(59, "%s%%%x!%"), "59%!");
}

TEST(TextFormat, CentredTextStaysOnTheScreen) {
    // Ten characters of 8 units are 80 wide, so centring on 160 starts at 160 - 40 = 120. The
    // start is held between 0 and 239, which decides the next two cases.
    EXPECT_EQ(xstring("0123456789", 160), 120);
    EXPECT_EQ(xstring("0123456789", 0), 0);
    EXPECT_EQ(xstring("0123456789", 319), 239);
}

TEST(TextFormat, NumbersWithoutACaptionShowAsThemselves) {
    const char* const captions[] = {"up", "down"};
    EXPECT_EQ(caption_or_int(1, captions), "down");
    EXPECT_EQ(caption_or_int(2, captions), "2");
    EXPECT_EQ(caption_or_int(-1, captions), "-1");
}

TEST(TextFormat, Percentages) {
    struct Case {
        double fraction;
        int sigfigs;
        const char* text;
    };
    // The digits limit the decimals but do not round the whole part: 12.34 with two digits is
    // 1234% and not 1200%. Trailing zeros go, and a tiny negative value loses its minus sign.
    for (const Case& each : {Case{0.5, 3, "50%"},
                             {0.12345, 3, "12.3%"},
                             {0.001234, 2, "0.12%"},
                             {1.0, 2, "100%"},
                             {12.34, 2, "1234%"},
                             {0, 3, "0%"},
                             {-0.255, 3, "-25.5%"},
                             {-1e-9, 3, "0%"},
                             {HUGE_VAL, 3, "inf%"}}) {
        EXPECT_EQ(format_percent(each.fraction, each.sigfigs), each.text);
    }
}

TEST(Escapes, EveryByteSurvivesTheRoundTrip) {
    std::string bytes(256, '\0');
    std::iota(bytes.begin(), bytes.end(), '\0');
    EXPECT_EQ(decode_backslash_codes(escape_nonprintable_ascii(bytes)), bytes);
    // The codes are decimal with three digits, not octal as in C: byte 0xC8 is written as 200.
    EXPECT_EQ(escape_nonprintable_ascii("a\\\n\a\xC8"), R"(a\\\n\007\200)");
    EXPECT_EQ(log_text(), "");
}

TEST(Escapes, BrokenCodesAreLoggedAndUnknownOnesKept) {
    struct Case {
        const char *text, *decoded, *logged;
    };
    for (const Case& each : {
             // Code 065 is the letter A. The forms \300 and \q pass through unchanged and
             // unlogged, but \256, one more than the largest byte, is logged and dropped. A string
             // that ends inside a code loses that code.
             Case{R"(\065\300\q)", R"(A\300\q)", ""},
             {R"(a\256b)", "ab", "Bogus backslash ascii code in string \"a\\256b\"\n"},
             {R"(\0xy)", "y", "Bogus backslash ascii code in string \"\\0xy\"\n"},
             {R"(a\)", "a", "decode_backslash_codes: exited while parsing a backslash code (mode=1)\n"},
             {R"(a\01)", "a", "decode_backslash_codes: exited while parsing a backslash code (mode=2)\n"},
         }) {
        EXPECT_EQ(decode_backslash_codes(each.text), each.decoded);
        // The exact match works only because take_log empties the log, so a case sees its own
        // message alone.
        EXPECT_EQ(take_log(), each.logged);
    }
}

TEST(TextFormat, FixedFileNamesHoldNoSeparators) {
    EXPECT_EQ(fixfilename("c:/My *game\\_1.x~"), "cMy game_1.x~");
}

}  // namespace
}  // namespace zyr
