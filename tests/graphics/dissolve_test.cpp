/*
 * Dissolves small sprites written as text and compares the resulting rows. Styles with a fixed
 * outcome are checked pixel by pixel at chosen ticks, and the random ones by counting the pixels
 * left, within a tolerance. Both go through dissolved(), which turns text into a frame and back.
 * Further tests cover odd sizes, lengths and ticks, and the default lengths.
 */
#include "graphics/dissolve.h"

#include <gmock/gmock.h>

#include "foundation/random.h"
#include "graphics/pictures.h"

namespace zyr {
namespace {

using enum DissolveStyle;

// Nearly all pixels differ, so a row or column that moved can be told from one that was removed.
const Rows Square = {"1234", "5678", "9ABC", "DEF."};
const Rows Blank(4, "....");

Rows dissolved(const Rows& sprite, int length, int tick, DissolveStyle style) {
    return rows_of(*frame_dissolved(*frame_of(sprite), length, tick, style));
}

int visible_pixels(const Rows& rows) {
    int count = 0;
    for (const std::string& row : rows) count += std::count_if(row.begin(), row.end(), [](char c) { return c != '.'; });
    return count;
}

TEST(Dissolves, EachStyleAtTellingTicks) {
    const struct {
        DissolveStyle style;
        int tick;
        Rows expected;
    } cases[] = {
        {Checkerboard, 0, {".234", "5678", "9ABC", "DEF."}},
        {Checkerboard, 1, {".2.4", "5.7.", "9ABC", "DEF."}},
        {Checkerboard, 3, {"....", "....", ".A.C", "D.F."}},
        {DiagonalWipe, 0, {".234", "5678", "9ABC", "DEF."}},
        {DiagonalWipe, 1, {"...4", "..78", ".ABC", "DEF."}},
        {Sink, 1, {"....", "1234", "5678", "9ABC"}},
        {Sink, 4, Blank},
        {Squash, 0, Square},
        {Squash, 2, {"....", "....", "1234", "9ABC"}},
        {Melt, 4, {"....", "....", "....", "1234"}},
        {Squeeze, 2, {".24.", ".68.", ".AC.", ".E.."}},
        {Shrink, 2, {"....", "....", ".AC.", ".E.."}},
        {Scatter, 4, Blank},
        {static_cast<DissolveStyle>(11), 2, Square},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(dissolved(Square, 4, each.tick, each.style), each.expected)
            << "style " << static_cast<int>(each.style) << ", tick " << each.tick;
    }
}

TEST(Dissolves, ScatterOnlyEverRemovesPixelsAndReseedsTheGame) {
    const Rows sprite(40, std::string(40, '1'));
    seed_random(5);
    // Scatter is expected to leave the generator seeded with the first number drawn from it. These
    // lines do the same by hand, and the number that follows must match the one drawn after the
    // dissolve.
    seed_random(random_fraction());
    const double next_number = random_fraction();
    seed_random(5);
    const Rows early = dissolved(sprite, 20, 5, Scatter);
    EXPECT_EQ(random_fraction(), next_number);

    const Rows late = dissolved(sprite, 20, 15, Scatter);
    // A quarter of the 1600 pixels should be gone at tick 5 of 20, and three quarters at tick 15.
    EXPECT_NEAR(visible_pixels(early), 1200, 100);
    EXPECT_NEAR(visible_pixels(late), 400, 100);
    // The generator is in another state for the second dissolve, yet a pixel gone early must still
    // be gone late, or the sprite would flicker.
    for (int i = 0; i < 40 * 40; ++i) ASSERT_TRUE(early[i / 40][i % 40] == '1' || late[i / 40][i % 40] == '.');
}

TEST(Dissolves, DriftLeavesShredsAboveItsLineAndAllBelowIt) {
    const Rows sprite(41, std::string(30, '1'));
    seed_random(1);
    const Rows result = dissolved(sprite, 10, 5, Drift);
    // Halfway through 41 rows the line is at row 20, so the 20 rows from 21 on are whole.
    EXPECT_EQ(Rows(result.begin() + 21, result.end()), Rows(20, sprite[0]));
    EXPECT_NEAR(visible_pixels(Rows(result.begin(), result.begin() + 21)), 30 * 4.5, 45);
}

TEST(Dissolves, StreaksAreElevenRowsOfEachOfTheTwoColoursAtTheEdge) {
    Rows sprite(26, "333");
    sprite[24] = "2.2";
    sprite[25] = "11.";
    // In the first column the bottom pixel 1 fills rows 15 to 25 and the 2 above it rows 4 to 14.
    // The second column has nothing above its 1, so its upper part is blank. The third is
    // transparent at the very bottom and gets no streak, but its own 2 in row 24 stays.
    Rows expected(4, "...");
    expected.resize(15, "2..");
    expected.resize(26, "11.");
    expected[24] = "112";
    EXPECT_EQ(dissolved(sprite, 8, 8, Streaks), expected);
}

TEST(Dissolves, BlinkingGoesBlankMoreAndMoreOften) {
    std::string ticks;
    for (int tick = 0; tick <= 10; ++tick) ticks += dissolved({"1"}, 10, tick, Blink)[0];
    EXPECT_EQ(ticks, "1111.1..1..");
}

TEST(Dissolves, AnyLengthTickAndSizeIsSafeAndTheEndIsBlank) {
    // Covers the numbered styles 0 to 10.
    for (int number = 0; number <= 10; ++number) {
        const auto style = static_cast<DissolveStyle>(number);
        // Tick 5 lies past the length of 4.
        EXPECT_EQ(dissolved(Square, 4, 5, style), Blank);
        for (const XYPair size : {XYPair{0, 3}, {1, 1}, {5, 2}, {3, 40}}) {
            const FrameRef sprite = frame_new(size.x, size.y);
            frame_clear(*sprite, 1);
            // Lengths of zero and below would upset a division by the length, and the width of 0
            // above leaves no pixels to touch.
            for (const int length : {-3, 0, 1, 7}) {
                for (int tick = -5; tick <= 7; ++tick)
                    ASSERT_EQ(frame_dissolved(*sprite, length, tick, style)->size(), size);
            }
        }
    }
}

TEST(Dissolves, DefaultLengthsRoundHalvesToEven) {
    EXPECT_EQ(default_dissolve_time(Drift, 50), 10);
    // Half of 25 is 12.5, which goes to the even 12 and not to 13.
    EXPECT_EQ(default_dissolve_time(Scatter, 25), 12);
    // An unknown style gets half as well.
    EXPECT_EQ(default_dissolve_time(static_cast<DissolveStyle>(-1), 50), 25);
}

}  // namespace
}  // namespace zyr
