/*
 * Draws rectangles, stipples, lines, ellipses and packed sprites on tiny canvases and compares
 * each pixel with a picture made of text. Sizes and positions are chosen at the edges of the
 * rules: negative, zero, huge, off the page or not a number.
 */
#include "graphics/primitives.h"

#include <gmock/gmock.h>

#include <climits>
#include <cmath>
#include <numbers>

#include "graphics/pictures.h"
#include "graphics/spritebuffer.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

TEST(Rectangles, NegativeSizesExtendBackwardsAndHugeOnesAreCut) {
    const Canvas canvas(6, 4);
    // The starting pixel counts and becomes the far end: x = 3 with width -3 covers columns 1 to
    // 3, and y = 1 with height -2 covers rows 0 and 1.
    rectangle(3, 1, -3, -2, 1, canvas.page);
    // Start plus size would overflow an int here, so the size has to be cut first.
    rectangle(4, 3, INT_MAX, INT_MAX, 2, canvas.page);
    EXPECT_EQ(canvas.rows(), (Rows{".111..", ".111..", "......", "....22"}));
}

TEST(Rectangles, ABoxGrowsInwardsAndNeverBeyondItself) {
    const Canvas canvas(10, 5);
    // A border of 2 leaves a hole of 6 - 4 = 2 by 5 - 4 = 1. The second box is thinner than its
    // border of 9 and simply comes out solid.
    drawbox(0, 0, 6, 5, 1, 2, canvas.page);
    drawbox(8, 2, -2, -2, 2, 9, canvas.page);
    EXPECT_EQ(canvas.rows(), (Rows{"111111....", "111111.22.", "11..11.22.", "111111....", "111111...."}));
}

TEST(Stipple, HalfIsACheckerboardAndEachRowHasItsShare) {
    const Canvas small(4, 2);
    fuzzyrect(0, 0, 4, 2, 1, small.page);
    EXPECT_EQ(small.rows(), (Rows{"1.1.", ".1.1"}));

    // Even 0 percent leaves one pixel in each row, and anything above 100 fills it.
    for (const auto& [percent, pixels] : {std::pair{0, 1}, {37, 37}, {80, 80}, {100, 100}, {250, 100}}) {
        const Canvas canvas(100, 3);
        fuzzyrect(0, 0, 100, 3, 1, canvas.page, percent);
        for (const std::string& row : canvas.rows()) EXPECT_EQ(std::count(row.begin(), row.end(), '1'), pixels);
    }
}

TEST(Stipple, ClippingDoesNotShiftThePattern) {
    const Canvas whole(20, 9);
    const Canvas cut(13, 4);
    fuzzyrect(0, 0, 20, 9, 1, whole.page, 37);
    // Column 7 and row 5 of the rectangle land on the corner of the page. The pattern therefore
    // has to count from the rectangle, not from the page or the clip.
    fuzzyrect(-7, -5, 20, 9, 1, cut.page, 37);
    EXPECT_EQ(cut.rows(), rows_of(*frame_new_view(whole.frame(), 7, 5, 13, 4)));
}

// Pixels are shared out among the rows, or among the columns of a steep line. From (0, 2) to (4,
// 0) there are five pixels for three rows, split 1, 2, 2 from the top although the call names the
// lower end first. A line with an end off the canvas is logged and not drawn at all, as in the
// last case.
TEST(Lines, AreSlicedIntoRunsFromTheUpperEnd) {
    const struct {
        XYPair from, to;
        Rows expected;
    } cases[] = {
        {{0, 0}, {5, 2}, {"11....", "..11..", "....11"}}, {{0, 2}, {4, 0}, {"....1.", "..11..", "11...."}},
        {{3, 0}, {1, 2}, {"...1..", "..1...", ".1...."}}, {{0, 0}, {1, 2}, {"1.....", ".1....", ".1...."}},
        {{4, 1}, {1, 1}, {"......", ".1111.", "......"}}, {{2, 2}, {2, 2}, {"......", "......", "..1..."}},
        {{0, 0}, {6, 2}, {"......", "......", "......"}},
    };
    for (const auto& line : cases) {
        const Canvas canvas(6, 3);
        drawline(canvas.frame(), line.from.x, line.from.y, line.to.x, line.to.y, 1);
        EXPECT_EQ(canvas.rows(), line.expected);
    }
    EXPECT_EQ(log_text(), "drawline: outside clipping\n");
}

TEST(Ellipses, HaveAClosedOutlineRoundTheirFill) {
    const Canvas canvas(11, 5);
    ellipse(canvas.frame(), 4, 2, 4, 1, 2, 2);
    ellipse(canvas.frame(), 10, 0, 0, 3);
    EXPECT_EQ(canvas.rows(), (Rows{"..11111...3", "112222211..", "122222221..", "112222211..", "..11111...."}));

    clearpage(canvas.page, 7);
    ellipse(canvas.frame(), 5, 2, 2, 1);
    EXPECT_EQ(canvas.rows(), (Rows{"77771117777", "77717771777", "77717771777", "77717771777", "77771117777"}));
}

TEST(Ellipses, TurnAnticlockwise) {
    const Canvas canvas(21, 21);
    ellipse(canvas.frame(), 10, 10, 9, 1, 1, 2, std::numbers::pi / 4);
    // Rows count downwards, so a positive angle lifts the right end of the long axis towards the
    // upper right.
    EXPECT_EQ(readpixel(canvas.frame(), 15, 5), 1);
    EXPECT_EQ(readpixel(canvas.frame(), 5, 15), 1);
    EXPECT_EQ(readpixel(canvas.frame(), 5, 5), 0);
}

TEST(Ellipses, ASliverKeepsTheTipWhereItStarts) {
    const Canvas canvas(5, 5);
    // With radius 0 only the half axis of 2 remains, a line from about (-0.5, 1.2) to (3.1, 2.8).
    // Its upper tip must still show in column 0.
    ellipse(canvas.frame(), 1.3, 2, 0, 1, NoFill, 2, 6 * std::numbers::pi / 16);
    EXPECT_EQ(canvas.rows(), (Rows{".....", "1....", ".11..", "...1.", "....."}));
}

TEST(Ellipses, AbsurdSizesAreSafeAndQuick) {
    const Canvas canvas(3, 2);
    for (const double radius : {-0.5, -7.0, std::nan("")}) ellipse(canvas.frame(), 1e300, 1, radius, 1, 2);
    // The work has to be bounded by the page: the shape itself is some 2e12 rows high.
    ellipse(canvas.frame(), 1, 1, 1e12, 1, 2);
    EXPECT_EQ(canvas.rows(), (Rows{"222", "222"}));
}

TEST(SpriteBuffers, PackColumnsAcrossWordsAndDrawThroughAPackedPalette) {
    const OwnedPage source(registerpage(*frame_of({".14", ".25", ".3."})));
    std::vector<int> picture(5, -1);
    getsprite(picture, 1, 1, 0, 2, 3, source);
    // After width and height come the pixels, four to a word with the first in the highest digit,
    // column by column: 1, 2, 3, then 4, 5, 0. The sprite starts at index 1, so the -1 stays.
    EXPECT_EQ(picture, (std::vector{-1, 2, 3, 0x1234, 0x5000}));

    const Canvas canvas(2, 3);
    const std::vector<int> palette = {0x0F00, 0x0B0A, 0x0D0C, 0x000E};
    // The palette offset counts colours, two to a word with the low byte first. Pixel 1 takes
    // colour 1 + 1 = 2, which is 0A. Pixel 0 would take 0F but is not drawn.
    drawspritex(picture, 1, palette, 1, 0, 0, canvas.page);
    EXPECT_EQ(canvas.rows(), (Rows{"AD", "BE", "C."}));
}

}  // namespace
}  // namespace zyr
