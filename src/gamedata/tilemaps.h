// The lumps of a map's tile layers, walls and foes: 7 unused bytes, the width and height as words, then whole layers.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "graphics/tilemap.h"

namespace zyr {

constexpr int MaxMapSide = 32678;  // Not 32767.

// The largest area that a file is believed to cover when no stored tiles bear its claim out. Without a limit, a few
// bytes could ask for gigabytes.
constexpr int MaxUnprovenTiles = 1024 * 1024;

// The bits of a wall map's cell.
struct PassBits {
    static constexpr int North = 1;
    static constexpr int East = 2;
    static constexpr int South = 4;
    static constexpr int West = 8;
    static constexpr int AllWalls = North | East | South | West;
    static constexpr int VehicleA = 16;
    static constexpr int VehicleB = 32;
    static constexpr int Harm = 64;
    static constexpr int Overhead = 128;
};

struct TileMapInfo {
    int wide = 0;
    int high = 0;
    int layers = 0;
};

// Whether the lump is a map that the editor could have made: at least 16 x 10, with a whole layer. The loaders are
// more lenient. `info` gets the stored size even when the answer is no.
bool gettilemapinfo(const std::string& file, TileMapInfo& info);

// The first layer, or all of them, of which there is always one. Missing cells are 0. A missing file is 0 x 0, and so
// is one that claims more than MaxUnprovenTiles without holding a whole layer, which is logged.
TileMap loadtilemap(const std::string& file);
std::vector<TileMap> loadtilemaps(const std::string& file);

void savetilemap(const TileMap& map, const std::string& file);
void savetilemaps(std::span<const TileMap> layers, const std::string& file);
// The bytes of such a lump.
std::string tilemaps_lump(std::span<const TileMap> layers);

// Leaves 0 x 0 layers.
void unloadtilemap(TileMap& map);
void unloadtilemaps(std::span<TileMap> layers);

// Leaves layers of zeros.
void cleantilemap(TileMap& map, int wide, int high, int layernum = 0);
void cleantilemaps(std::vector<TileMap>& layers, int wide, int high, int count);

// Takes into the live map every cell that the editor changed between `base_file` and `theirs_file`, and keeps the
// others as play left them. False, logged and with nothing changed, unless all three have the same shape.
bool mergetilemap(TileMap& mine, const std::string& theirs_file, const std::string& base_file);
bool mergetilemaps(std::span<TileMap> mine, const std::string& theirs_file, const std::string& base_file);

// The same on three loaded layers, which must be of one size.
void mergetilemapdata(TileMap& mine, const TileMap& theirs, const TileMap& base);

}  // namespace zyr
