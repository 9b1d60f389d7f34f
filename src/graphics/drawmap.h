// Draws a map layer scrolled to any pixel, with animated tiles, overhead tiles and what lies beyond the edges.
#pragma once

#include "graphics/tilemap.h"

namespace zyr {

constexpr int OverheadBit = 128;  // Of a wall-map cell: its tiles are drawn over the walkabouts.

enum class OverheadMode { All, NotOverhead, OnlyOverhead };

constexpr int NoTile = -1;
constexpr int WrapAround = -1;  // In place of a border tile.
constexpr int WholeHeight = -1;

// Sets the tile that the bottom layer shows beyond the map's edges, or makes every layer wrap around.
void setoutside(int border_tile);

// Sets the first tile of each animation pattern, for the forms of drawmap() that take a bare tileset frame.
void setanim(int first_offset, int second_offset);

// The tile that a cell value shows at this point of the tileset's animation. It may be negative, which shows nothing.
int shown_tile(const TilesetData& tileset, int cell);

// The cell value to draw at any cell in or beyond the map, or NoTile. `walls` may be null.
int calcblock(const TileMap& map, int x, int y, OverheadMode mode, const TileMap* walls);

// (x, y) is the map pixel shown at the top left. A null tileset frame draws nothing. `large_tileset` turns animation
// off, so that cell values from 160 on are plain tiles.
void drawmap(const TileMap& map, int x, int y, const Frame* tileset, Frame& dest, bool trans = false,
             OverheadMode mode = OverheadMode::All, const TileMap* walls = nullptr, bool large_tileset = false);

// These draw on the band of a page that starts at row `top`. They ignore the page's clip and leave no clip behind.
void drawmap(const TileMap& map, int x, int y, const Frame* tileset, int page, bool trans = false,
             OverheadMode mode = OverheadMode::All, const TileMap* walls = nullptr, int top = 0,
             int height = WholeHeight, bool large_tileset = false);
void drawmap(const TileMap& map, int x, int y, const TilesetData& tileset, int page, bool trans = false,
             OverheadMode mode = OverheadMode::All, const TileMap* walls = nullptr, int top = 0,
             int height = WholeHeight);

}  // namespace zyr
