/*
 * Feeds number and text fields one tick of keys at a time, with a single call of the field after
 * each, as a menu loop would do. The value, the cursor and a minus sign still waiting for its
 * digit carry over from tick to tick, so the cases are sequences of keys.
 */
#include "ui/entry.h"

#include <gmock/gmock.h>

#include "support/testscreen.h"
#include "ui/listcursor.h"

namespace zyr {
namespace {

using Chords = std::vector<std::vector<Key>>;

TEST(NumberEntry, FollowsTheKeysWithinItsRange) {
    // A digit is appended and the result clamped: 124 and 9 make 1249, which becomes 1000. A minus
    // typed on 0 waits for the next digit, a range without positive numbers supplies the sign
    // itself, and Right at the maximum wraps to the minimum.
    const struct {
        int start, min, max;
        Chords keys;
        int result;
    } cases[] = {
        {123, 0, 1000, {{Key::Backspace}, {Key::Digit4}}, 124},
        {124, 0, 1000, {{Key::Digit9}}, 1000},
        {0, -10, 10, {{Key::Minus}, {Key::Digit5}}, -5},
        {-5, -10, 10, {{Key::Equals}}, 5},
        {0, -10, 0, {{Key::Digit7}}, -7},
        {3, 0, 10, {{Key::Minus}}, 3},
        {10, 0, 10, {{Key::Right}}, 0},
        {42, 0, 99, {{Key::Ctrl, Key::C}, {Key::Backspace}, {Key::Ctrl, Key::V}}, 42},
    };
    TestScreen screen;
    for (const auto& [start, min, max, keys, result] : cases) {
        int n = start;
        for (const auto& chord : keys) {
            screen.tick(chord);
            intgrabber(n, min, max);
        }
        EXPECT_EQ(n, result) << "from " << start;
    }
}

TEST(NumberEntry, MovingAListCursorForgetsAPendingMinus) {
    TestScreen screen;
    MenuState list{.last = 1, .size = 1};
    int n = 0;
    // Down moves the list cursor, and that drops the waiting minus; otherwise the 5 would give -5.
    // usemenu must come before intgrabber for this to happen in the same tick.
    for (const Key key : {Key::Minus, Key::Down, Key::Digit5}) {
        screen.tick({key});
        usemenu(list);
        intgrabber(n, -10, 10);
    }
    EXPECT_EQ(n, 5);
}

TEST(NumberEntry, WithoutAutoclampAStrayValueLastsUntilItIsEdited) {
    TestScreen screen;
    int n = 500;
    screen.tick({Key::Right});
    // A range of 0 to -1 holds no number, so there is nothing to edit and 500 stays.
    EXPECT_FALSE(intgrabber(n, 0, -1, Key::Left, Key::Right, {.autoclamp = false}));
    EXPECT_EQ(n, 500);
    // Makes 5001, and an edit does clamp, so the result is 100.
    screen.tick({Key::Digit1});
    EXPECT_TRUE(intgrabber(n, 0, 100, Key::Left, Key::Right, {.autoclamp = false}));
    EXPECT_EQ(n, 100);
}

TEST(TextEntry, TypingStopsAtTheLimit) {
    TestScreen screen;
    std::string text = "ab";
    // Two letters arrive in one tick but only one fits. Which of them is kept is left open.
    screen.tick({Key::C, Key::D});
    EXPECT_TRUE(strgrabber(text, 3));
    EXPECT_EQ(text.size(), 3U);
    screen.tick({Key::E});
    EXPECT_FALSE(strgrabber(text, 3));
}

// The bar marks the cursor; without one it starts at -1. Lines wrap at 9 characters and the text holds 24.
TEST(TextEntry, EditsAtTheCursor) {
    // With one line, Enter and Home do nothing. With several, Home goes to the start of the line,
    // and from there to the start of the text. Down keeps the column: "four five" fills the nine
    // characters exactly, so column 2 leads to "ni|ne".
    const struct {
        std::string before;
        int lines;
        Chords keys;
        std::string after;
    } cases[] = {
        {"ab", 1, {{Key::Left}, {Key::X}, {Key::Enter}, {Key::Home}}, "ax|b"},
        {"a|bc", 1, {{Key::Delete}, {Key::Backspace}, {Key::Backspace}}, "|c"},
        {"one two three|", 1, {{Key::Ctrl, Key::Left}, {Key::Ctrl, Key::Left}}, "one |two three"},
        {"|one two", 1, {{Key::Ctrl, Key::Right}, {Key::Ctrl, Key::Space}}, "one |two"},
        {"a|b", 5, {{Key::Enter}}, "a\n|b"},
        {"fo|ur five nine", 5, {{Key::Down}}, "four five ni|ne"},
        {"a\nb\nc\nd\nlong|er", 5, {{Key::PageUp}}, "a\nb|\nc\nd\nlonger"},
        {"ab\nc|d\ne", 5, {{Key::End}, {Key::X}, {Key::Home}, {Key::Y}, {Key::Left}, {Key::Home}}, "|ab\nycdx\ne"},
        {"ab|", 5, {{Key::Ctrl, Key::C}, {Key::X}, {Key::Y}, {Key::Ctrl, Key::V, Key::Left}}, "|ab"},
        {"exactly twenty-four long|", 5, {{Key::X}, {Key::Enter}}, "exactly twenty-four long|"},
    };
    TestScreen screen;
    for (const auto& [before, lines, keys, after] : cases) {
        std::string text = before;
        // Without a bar find returns npos, which becomes -1 here. The first case shows that
        // stredit then starts at the end: Left and X turn "ab" into "axb".
        int insert = static_cast<int>(text.find('|'));
        std::erase(text, '|');
        for (const auto& chord : keys) {
            screen.tick(chord);
            stredit(text, insert, 24, lines, 9);
        }
        // Putting the bar back compares text and cursor at once. stredit must have replaced a -1
        // by now, or insert would throw.
        EXPECT_EQ(text.insert(insert, "|"), after);
    }
}

}  // namespace
}  // namespace zyr
