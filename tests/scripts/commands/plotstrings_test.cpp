/*
 * Runs the commands that edit, search, compare and fill plot strings, and the one that traces
 * values to the log. Changes are written as a table of text before, one command and text after,
 * always played on string 0, while searches and bits use several strings at once. The strings are
 * global, so what one step leaves in them, or in the game, is there for the next.
 */
#include <gmock/gmock.h>

#include "harness/commandsteps.h"
#include "state/scriptvalues.h"

namespace zyr {
namespace {

using namespace zs;
using namespace std::string_literals;
using state::plotstr;

// One row: the text string 0 starts with, the command and its expected result, and the text it
// must end with, which also shows that a refused command left it alone.
struct StringChange {
    std::string before;
    CommandStep step;
    std::string after;
};

void expect_changes(const std::vector<StringChange>& changes) {
    // Only string 0 is set anew for each row. Other changes to the game carry over, so the order
    // of rows can matter.
    for (const StringChange& change : changes) {
        plotstr[0].s = change.before;
        expect_steps({change.step});
        EXPECT_EQ(plotstr[0].s, change.after);
    }
}

TEST(PlotStrings, AreEditedAsBytesCountedFromOne) {
    auto game = TestGame().start();
    // The literal with a zero byte needs its suffix, or it would end before that byte. Appending
    // gives the new length, and 256 is no byte and is refused. TrimString takes a start and a
    // length: a start of 0 counts as 1, a length too great stops at the end, and a start past the
    // end leaves nothing. A start of -1 strips spaces at both ends but keeps the tab.
    expect_changes({
        {"a", {cmd(Cmd::AppendAscii, 0, 0), 2}, "a\0"s},
        {"a", {cmd(Cmd::AppendAscii, 0, 256), 0}, "a"},
        {"a", {cmd(Cmd::AppendNumber, 0, -12), 4}, "a-12"},
        {"ab", {cmd(Cmd::ConcatenateStrings, 0, 0), 4}, "abab"},
        {"ab", {cmd(Cmd::CopyString, 0, 32), 0, "(4): copystring: invalid string ID 32"}, "ab"},
        {"abc", {cmd(Cmd::DeleteChar, 0, 1)}, "bc"},
        {"abc", {cmd(Cmd::DeleteChar, 0, 4)}, "abc"},
        {"abc", {cmd(Cmd::ReplaceChar, 0, 3, 200)}, "ab\xC8"},
        {"abc", {cmd(Cmd::ReplaceChar, 0, 0, 65)}, "abc"},
        {"hello", {cmd(Cmd::TrimString, 0, 2, 2)}, "el"},
        {"hello", {cmd(Cmd::TrimString, 0, 0, 2)}, "he"},
        {"hello", {cmd(Cmd::TrimString, 0, 5, 99)}, "o"},
        {"hello", {cmd(Cmd::TrimString, 0, 9, 1)}, ""},
        {" \ta b ", {cmd(Cmd::TrimString, 0, -1, 0)}, "\ta b"},
        {"a", {cmd(Cmd::AppendStringFromTable, 0, literal("bcdef"))}, "abcdef"},
        {"a", {cmd(Cmd::SetStringFromTable, 0, -1), 0, "(6): script corrupt: illegal string offset"}, "a"},
        {"a", {set_string(-1, "b"), 0, R"($# = "...": invalid string ID -1)"}, "a"},
    });
}

TEST(PlotStrings, AreSearchedAndCompared) {
    auto game = TestGame().start();
    plotstr[0].s = "banana\xFF";
    plotstr[1].s = "an";
    // The text is found at 2 and, from 3 on, at 4; a start of 0 counts as 1. An empty string is
    // not found, nor is anything in one, yet two empty strings are equal. Byte 0xFF reads as 255,
    // not -1. Without a number in the text the given 42 comes back. Bits run from 0 to 15, so 16
    // is ignored.
    expect_steps({
        {cmd(Cmd::SearchString, 0, 1, 0), 2},
        {cmd(Cmd::SearchString, 0, 1, 3), 4},
        {cmd(Cmd::SearchString, 0, 1, 99), 0},
        {cmd(Cmd::SearchString, 0, 2, 1), 0},
        {cmd(Cmd::SearchString, 2, 1, 1), 0},
        {cmd(Cmd::StringCompare, 2, 3), -1},
        {cmd(Cmd::StringCompare, 0, 1), 0},
        {cmd(Cmd::AsciiFromString, 0, 7), 255},
        {cmd(Cmd::NumberFromString, 0, 42), 42},
        {cmd(Cmd::SetStringBit, 0, 15, -1)},
        {cmd(Cmd::SetStringBit, 0, 16, 1)},
        {cmd(Cmd::GetStringBit, 0, 15), 1},
    });
    EXPECT_EQ(plotstr[0].bits, 1 << 15);
}

TEST(PlotStrings, AreFilledFromTheGame) {
    auto game = TestGame().map({"@"}).map_name("Town").attack(1).textbox(1, {"", " Hi ${C0} "}).start();
    // The first row names the hero, and the second needs that name for its code. Box 99 is taken
    // as the last box, 1. The last argument -1 keeps the code unexpanded. GetAttackName's 0 and
    // AttackName's 1 are different attacks.
    expect_changes({
        {"Ann", {cmd(Cmd::SetHeroName, 0, 0), 1}, "Ann"},
        {"", {cmd(Cmd::StringFromTextBox, 0, 99, 1, 0)}, "Hi Ann"},
        {"", {cmd(Cmd::StringFromTextBox, 0, 1, 1, -1)}, "Hi ${C0}"},
        {"", {cmd(Cmd::GetMapName, 0, 0), 1}, "Town"},
        {"x", {cmd(Cmd::GetMapName, 0, 1), 0}, "x"},
        {"", {cmd(Cmd::GetAttackName, 0, 0), 1}, "Attack1"},
        {"", {cmd(Cmd::AttackName, 0, 1), 1}, "Attack"},
        {"x", {cmd(Cmd::AttackName, 0, 0), 0, "invalid attack ID 0"}, "x"},
    });
}

TEST(Tracing, PairsNamesWithValuesAndSkipsABadName) {
    auto game = TestGame().start();
    // The bad name 999 is reported and left out, but its value 2 is still printed, and the pairs
    // after it stay in step.
    expect_steps({{cmd(Cmd::TraceValues, literal("x"), 1, 999, 2, literal("y"), -3), 0, "illegal string offset"}});
    EXPECT_THAT(game.log(), testing::HasSubstr("TRACE: x = 1, 2, y = -3\n"));
}

}  // namespace
}  // namespace zyr
