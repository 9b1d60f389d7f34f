/*
 * Covers the destination with tiles: for each cell calcblock() picks a value, animated() turns it
 * into a tile number and draw_tile() draws that square of the tileset. The border tile and the two
 * animation offsets are shared by all calls, so setoutside() and setanim() must come before the
 * drawing that relies on them. The form that takes a TilesetData sets the offsets itself, and they
 * stay set afterwards.
 */
#include "graphics/drawmap.h"

#include "foundation/util.h"
#include "graphics/pages.h"

namespace zyr {
namespace {

int bordertile = 0;
int anim1 = 0;
int anim2 = 0;

// From 0 to size - 1, also for a negative position.
int wrapped(int position, int size) {
    return loopvar(position, 0, size - 1, 0);
}

bool is_overhead(const TileMap* walls, int x, int y) {
    return walls != nullptr && walls->contains(x, y) && (readblock(*walls, x, y) & OverheadBit) != 0;
}

// An offset may be so far below zero that the result is negative, and then the cell shows nothing.
int animated(int tile, int first_offset, int second_offset) {
    // The second pattern is tested first, because its values also pass the test for the first. The
    // remainder removes the base: the first value of either pattern, with an offset of 5, gives
    // tile 5.
    if (tile >= TilesPerTileset + TilesPerAnimation)
        return (second_offset + tile - TilesPerAnimation) % TilesPerTileset;
    if (tile >= TilesPerTileset) return (first_offset + tile) % TilesPerTileset;
    return tile;
}

int pattern_offset(const TilesetData& tileset, int pattern) {
    return tileset.anim[pattern].cycle + tileset.tastuf[pattern].first_tile;
}

// Draws nothing for a tile that the tileset does not have.
void draw_tile(const Frame& tileset, int tile, XYPair position, bool trans, Frame& dest) {
    // NoTile and negative results of animated() end here.
    if (tile < 0 || tile >= tileset.h / TileSize || tileset.w < TileSize) return;
    const std::ptrdiff_t start = tileset.row_offset(tile * TileSize);
    // Borrows the tileset's pixels without a copy or a reference. Tiles lie one below another, and
    // the tileset's pitch still leads from row to row.
    const Frame picture{.w = TileSize,
                        .h = TileSize,
                        .pitch = tileset.pitch,
                        .image = tileset.image + start,
                        .mask = tileset.mask != nullptr ? tileset.mask + start : nullptr};
    drawzyr(picture, dest, nullptr, position.x, position.y, trans);
}

}  // namespace

void setoutside(int border_tile) {
    bordertile = border_tile;
}

void setanim(int first_offset, int second_offset) {
    anim1 = first_offset;
    anim2 = second_offset;
}

int shown_tile(const TilesetData& tileset, int cell) {
    return animated(cell, pattern_offset(tileset, 0), pattern_offset(tileset, 1));
}

int calcblock(const TileMap& map, int x, int y, OverheadMode mode, const TileMap* walls) {
    if (!map.contains(x, y)) {
        if (bordertile != WrapAround) {
            // Leaving the border out of the overhead pass means that a layer drawn in two passes
            // shows it once.
            return map.layernum == 0 && mode != OverheadMode::OnlyOverhead ? bordertile : NoTile;
        }
        if (map.wide <= 0 || map.high <= 0) return NoTile;
        // The wall map is then asked about the wrapped cell too.
        x = wrapped(x, map.wide);
        y = wrapped(y, map.high);
    }
    const int tile = readblock(map, x, y);
    // In the layers above the bottom one, 0 means an empty cell; in the bottom layer it is an
    // ordinary tile.
    if (tile == 0 && map.layernum > 0) return NoTile;
    if (mode == OverheadMode::NotOverhead && is_overhead(walls, x, y)) return NoTile;
    if (mode == OverheadMode::OnlyOverhead && !is_overhead(walls, x, y)) return NoTile;
    return tile;
}

void drawmap(const TileMap& map, int x, int y, const Frame* tileset, Frame& dest, bool trans, OverheadMode mode,
             const TileMap* walls, bool large_tileset) {
    clip_to(dest);
    if (tileset == nullptr) return;
    const XYPair hidden{wrapped(x, TileSize), wrapped(y, TileSize)};  // Of the first tile, beyond the top left corner.
    // Taking off the hidden part leaves an exact multiple of TileSize, so the division never
    // rounds towards zero. For x = -1, TileSize - 1 columns are hidden and the first column is -1.
    const XYPair first_cell = (XYPair{x, y} - hidden) / TileSize;
    for (int top = -hidden.y, row = first_cell.y; top < dest.h; top += TileSize, ++row) {
        for (int left = -hidden.x, column = first_cell.x; left < dest.w; left += TileSize, ++column) {
            const int tile = calcblock(map, column, row, mode, walls);
            const bool is_plain = large_tileset || tile > UINT8_MAX;  // A border tile can be any number.
            draw_tile(*tileset, is_plain ? tile : animated(tile, anim1, anim2), {left, top}, trans, dest);
        }
    }
}

void drawmap(const TileMap& map, int x, int y, const Frame* tileset, int page, bool trans, OverheadMode mode,
             const TileMap* walls, int top, int height, bool large_tileset) {
    Frame& whole = *vpages[page];
    // The clip is set on this temporary view and not on the page, and is forgotten when the view
    // is unloaded.
    const FrameRef band = frame_new_view(whole, 0, top, whole.w, height == WholeHeight ? whole.h : height);
    if (band) drawmap(map, x, y, tileset, *band, trans, mode, walls, large_tileset);
}

void drawmap(const TileMap& map, int x, int y, const TilesetData& tileset, int page, bool trans, OverheadMode mode,
             const TileMap* walls, int top, int height) {
    setanim(pattern_offset(tileset, 0), pattern_offset(tileset, 1));
    drawmap(map, x, y, tileset.spr.get(), page, trans, mode, walls, top, height);
}

}  // namespace zyr
