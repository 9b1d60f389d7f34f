/*
 * Draws a map of three cells in one row onto a small page and reads single pixels back. The
 * fixture gives each tile its own colour, so a pixel tells which tile was drawn there. draw()
 * first fills the page with a colour that stands for no drawing, then samples the left edge of
 * four tile-wide columns. The border tile is set apart from the map through setoutside(), so tests
 * that need another one set it before they draw. The last test checks reading and writing of cells
 * without drawing.
 */
#include "graphics/drawmap.h"

#include <gmock/gmock.h>

#include <climits>

#include "graphics/pictures.h"
#include "graphics/primitives.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

using testing::ElementsAre;

class MapDrawing : public testing::Test {
protected:
    static constexpr int Untouched = 255;

    // Tile t is filled with colour t, but for a transparent pixel at its top right.
    MapDrawing() {
        tileset.spr = frame_new(TileSize, TileSize * TilesPerTileset);
        for (int tile = 0; tile < TilesPerTileset; ++tile) {
            rectangle(*tileset.spr, 0, tile * TileSize, TileSize, TileSize, tile);
            putpixel(*tileset.spr, TileSize - 1, tile * TileSize, 0);
        }
        // The border tile is not part of the map, so it is set here to give each test the same
        // start.
        setoutside(0);
    }

    // The colours at the top left of the page's four tiles.
    std::vector<int> draw(int x, OverheadMode mode = OverheadMode::All, const TileMap* walls = nullptr) {
        clearpage(canvas.page, Untouched);
        drawmap(map, x, 0, tileset, canvas.page, false, mode, walls);
        return {pixel(0), pixel(20), pixel(40), pixel(60)};
    }

    int pixel(int x, int y = 0) const { return readpixel(canvas.frame(), x, y); }

    Canvas canvas{80, 30};
    TilesetData tileset;
    TileMap map{.wide = 3, .high = 1, .data = {1, 0, 3}};
};

TEST_F(MapDrawing, ScrollsToAnyPixel) {
    setoutside(9);
    draw(-5);
    // Cell 0 covers columns 5 to 24 and cell 2 columns 45 to 64. Row 20 is already below the map,
    // which is one tile high.
    EXPECT_EQ((std::vector{pixel(3), pixel(5), pixel(23), pixel(45, 19), pixel(45, 20)}), (std::vector{9, 1, 1, 3, 9}));
    draw(25);
    EXPECT_EQ((std::vector{pixel(14), pixel(15), pixel(35)}), (std::vector{0, 3, 9}));
    // Adding a tile or the page width to this position would overflow an int.
    EXPECT_THAT(draw(INT_MAX), ElementsAre(9, 9, 9, 9));
}

TEST_F(MapDrawing, BeyondTheEdgeIsTheBorderTileOrTheOtherSide) {
    setoutside(9);
    EXPECT_THAT(draw(-20), ElementsAre(9, 1, 0, 3));
    map.layernum = 1;
    // On a layer above the first, neither tile 0 nor the border tile is drawn.
    EXPECT_THAT(draw(-20), ElementsAre(Untouched, 1, Untouched, 3));
    setoutside(WrapAround);
    // The map is 60 pixels wide, so the extra 600 are ten whole turns and change nothing. Column 0
    // then shows the last cell.
    EXPECT_THAT(draw(-20 - 600), ElementsAre(3, 1, Untouched, 3));
}

TEST_F(MapDrawing, AnimatedCellsFollowTheirPattern) {
    map.data = {165, 208, 255};
    tileset.tastuf[0].first_tile = 110;
    tileset.anim[0].cycle = 2;
    tileset.anim[1].cycle = -1;
    // Cell 165 is the sixth of the first pattern: 110 + 5 + 2 = 117. Cell 208 starts the second
    // pattern, where 0 - 1 wraps to 159, and 255 gives 47 - 1 = 46.
    EXPECT_THAT(draw(0), ElementsAre(117, 159, 46, 0));
    tileset.anim[1].cycle = -161;
    // The wrap adds 160 only once: 0 - 161 stays negative and draws nothing, while 47 - 161 + 160
    // is 46 again.
    EXPECT_THAT(draw(0), ElementsAre(117, Untouched, 46, 0));
}

TEST_F(MapDrawing, TheWallMapSplitsOverheadTilesFromTheRest) {
    const TileMap walls{.wide = 2, .high = 1, .data = {OverheadBit + 15, 15}};
    setoutside(9);
    // The wall map is one cell narrower than the map, and the cell without a wall counts as not
    // overhead.
    EXPECT_THAT(draw(0, OverheadMode::NotOverhead, &walls), ElementsAre(Untouched, 0, 3, 9));
    EXPECT_THAT(draw(0, OverheadMode::OnlyOverhead, &walls), ElementsAre(1, Untouched, Untouched, Untouched));
    EXPECT_THAT(draw(0, OverheadMode::OnlyOverhead), testing::Each(Untouched));
}

TEST_F(MapDrawing, ABandOfAPageIgnoresThePagesClip) {
    clearpage(canvas.page, Untouched);
    setclip(50, 0, 50, 0, canvas.page);
    drawmap(map, 0, 0, tileset, canvas.page, true, OverheadMode::All, nullptr, 4, 2);
    // Only rows 4 and 5 are drawn. Transparency is on here, so the top right pixel of the tile
    // leaves the page as it was.
    EXPECT_EQ((std::vector{pixel(0, 3), pixel(0, 4), pixel(19, 4), pixel(19, 5), pixel(0, 6)}),
              (std::vector{Untouched, 1, Untouched, 1, Untouched}));
    EXPECT_EQ(saveclip().whichframe, nullptr);
}

TEST_F(MapDrawing, BrokenDataDrawsNothing) {
    setoutside(300);
    // At 60 the whole page lies beyond the map, so it would show the border tile alone, and 300 is
    // no tile.
    EXPECT_THAT(draw(60), testing::Each(Untouched));
    setoutside(WrapAround);
    tileset.spr.reset();
    EXPECT_THAT(draw(0), testing::Each(Untouched));
    // Wrapping around a map of no size must not divide by zero.
    EXPECT_EQ(calcblock(TileMap{}, 1, 1, OverheadMode::All, nullptr), NoTile);
}

TEST(MapCells, OutsideTheMapAreLoggedAndHarmless) {
    TileMap map{.wide = 2, .high = 2, .data = {1, 2, 3, 4}};
    writeblock(map, 0, 1, 0x109);
    writeblock(map, 2, 0, 7);
    // Only the low byte of 0x109 is stored. Without a range check, the write at x = 2 would land
    // in the first cell of the next row.
    EXPECT_THAT(map.data, ElementsAre(1, 2, 9, 4));
    EXPECT_EQ(readblock(map, -1, 1), 0);
    EXPECT_EQ(log_text(), "illegal writeblock call 2 0\nillegal readblock call -1 1\n");
}

}  // namespace
}  // namespace zyr
