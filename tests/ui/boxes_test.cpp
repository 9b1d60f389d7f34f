/*
 * Draws boxes, borders and scrollbars on page 0 and reads single pixels back to pin down where
 * each part lands. The fixture installs sixteen solid border pieces, each with a colour of its
 * own, so a pixel's colour tells which piece covers it. It also blanks the page, so a 0 read later
 * means that nothing visible was drawn there.
 */
#include "ui/boxes.h"

#include <gmock/gmock.h>

#include <climits>

#include "gamekit/gamebuilder.h"
#include "graphics/pages.h"
#include "graphics/primitives.h"
#include "support/testfiles.h"
#include "support/testscreen.h"
#include "ui/listdraw.h"

namespace zyr {
namespace {

constexpr int Fill = 50;
constexpr int Edge = 51;
constexpr int Track = 52;
constexpr int PieceColors = 100;  // Border piece n is a solid square of this colour + n, except that piece 0 is clear.

class Boxes : public testing::Test {
protected:
    Boxes() {
        std::vector<Drawing> pieces;
        SpriteColors colors{};
        for (int piece = 0; piece < 16; ++piece) {
            pieces.emplace_back(XYPair{16, 16}, piece);
            colors[piece] = PieceColors + piece;
        }
        GameBuilder().sprites(SpriteKind::BoxBorder, 0, pieces).sprite_palette(0, colors).install();
        uilook[UiColor::BoxFill] = Fill;
        uilook[UiColor::BoxEdge] = Edge;
        uilook[UiColor::Background] = Track;
        uilook[box_border_slot(0)] = 0;
        uilook[box_border_slot(1)] = 1;
        clearpage(0, 0);
    }

    static int pixel(int x, int y) { return readpixel(*vpages[0], x, y); }
    // A blank pixel gives 0 - 100 = -100, which is no piece's number, so blank and drawn places
    // cannot be confused.
    static int piece_at(int x, int y) { return pixel(x, y) - PieceColors; }
    static void bordered_box(int x, int y, int w, int h) { edgebox(x, y, w, h, 0, 0, 0, RectTransType::Hollow, 1); }

    TestScreen screen;
};

// 51 / 2 = 25.5 and 53 / 2 = 26.5 both round to 26, so both boxes begin at x = 160 - 26 = 134.
// Cutting off the fraction would put the narrower one at 135.
TEST_F(Boxes, CentringRoundsHalvesToEven) {
    for (const int width : {51, 53}) {
        clearpage(0, 0);
        centerbox(160, 100, width, 20, 1, 0);
        EXPECT_THAT((std::array{pixel(133, 90), pixel(134, 89), pixel(134, 90), pixel(135, 91)}),
                    testing::ElementsAre(0, 0, Edge, Fill));
    }
}

TEST_F(Boxes, ABadStyleIsLoggedAndNotDrawn) {
    take_log();
    centerfuz(160, 100, 50, 50, 16, 0);
    EXPECT_EQ(log_text(), "Warning: invalid box style 16 in centerbox\nedgeboxstyle: invalid boxstyle 15\n");
    draw_fullscreen_scrollbar({.last = 99, .size = 9}, 9999, 0);
    // Colours are not negative, so a sum of 0 means that all three pixels are blank.
    EXPECT_EQ(pixel(160, 100) + pixel(161, 100) + pixel(315, 100), 0);
}

TEST_F(Boxes, ALargeBoxWearsEveryPieceOfItsBorder) {
    bordered_box(40, 40, 64, 64);
    // Pieces are centred on the box's edges, so the ring runs from 40 - 8 = 32 for 80 pixels: five
    // cells of 16 each way.
    const int ring[5][5] = {{-PieceColors, 1, 2, 3, 4},
                            {5, -PieceColors, -PieceColors, -PieceColors, 6},
                            {7, -PieceColors, -PieceColors, -PieceColors, 8},
                            {9, -PieceColors, -PieceColors, -PieceColors, 10},
                            {11, 12, 13, 14, 15}};
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) ASSERT_EQ(piece_at(32 + x, 32 + y), ring[y / 16][x / 16]) << x << ", " << y;
    }
}

TEST_F(Boxes, PiecesGiveWayInASmallBox) {
    bordered_box(40, 40, 32, 64);
    EXPECT_EQ(piece_at(48, 40), 1);

    // The corners cover 132 to 147 and 152 to 167, which leaves piece 2 only the four pixels from
    // 148 to 151.
    bordered_box(140, 40, 20, 20);
    EXPECT_THAT((std::array{pixel(147, 33), piece_at(148, 33), piece_at(151, 33), piece_at(152, 33)}),
                testing::ElementsAre(0, 2, 2, 4));
    EXPECT_THAT((std::array{piece_at(165, 47), piece_at(165, 48), piece_at(165, 51), piece_at(165, 52)}),
                testing::ElementsAre(4, 8, 8, 15));

    bordered_box(240, 40, 4, 4);  // No corner crosses the opposite edge.
    EXPECT_THAT((std::array{pixel(239, 39), piece_at(240, 39), piece_at(239, 40), piece_at(240, 40)}),
                testing::ElementsAre(0, 4, 11, 15));
}

TEST_F(Boxes, AHugeBorderIsTiledOnlyWhereItShowsAndResetsTheClip) {
    setclip(0, 0, 5, 5, 0);
    // The ends stay within int, but tiling the whole width would take some 67 million pieces for
    // each long edge.
    bordered_box(INT_MIN / 4, 40, INT_MAX / 2, 64);
    EXPECT_EQ(piece_at(0, 40), 2);
    EXPECT_EQ(piece_at(319, 104), 13);
    EXPECT_TRUE(saveclip().contains(0, 0) && saveclip().contains(319, 199));
}

TEST_F(Boxes, TheThumbShowsThePartOfTheListInView) {
    draw_scrollbar({.last = 9, .size = 9}, RectType{0, 0, 50, 100}, 0, 0);
    EXPECT_EQ(pixel(44, 2), 0);

    // Rows 10 to 19 of 30 are in view, as size is one less than their number. On a track of 96
    // pixels from y = 2, the thumb starts at 2 + 32 = 34 and is 32 tall.
    draw_scrollbar({.top = 10, .last = 29, .size = 9}, RectType{0, 0, 50, 100}, 0, 0);
    for (const auto& [y, color] :
         {std::pair{1, 0}, {2, Track}, {33, Track}, {34, Edge}, {65, Edge}, {66, Track}, {98, 0}}) {
        EXPECT_EQ(pixel(44, y), color) << y;
    }
}

}  // namespace
}  // namespace zyr
