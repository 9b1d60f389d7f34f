// Map layers, and the tilesets with their two animation patterns that layers are drawn with.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/frame.h"

namespace zyr {

constexpr int TileSize = 20;
constexpr int TilesetColumns = 16;     // Tiles in a row of a tileset, as the author sees it.
constexpr int TilesPerTileset = 160;   // Cell values from here on are animated tiles: first pattern 0, then pattern 1.
constexpr int TilesPerAnimation = 48;  // Cell values of one pattern.
constexpr int TileAnimPatternCount = 2;
constexpr int TileAnimStepCount = 9;

// One layer of tiles; also a wall map or a foe map.
struct TileMap {
    int wide = 0;
    int high = 0;
    std::vector<std::uint8_t> data;  // wide x high cells, row by row.
    int layernum = 0;                // On layers above 0, tile 0 is empty.

    friend bool operator==(const TileMap&, const TileMap&) = default;
    bool contains(int x, int y) const { return x >= 0 && x < wide && y >= 0 && y < high; }
};

// A cell outside the map is logged; it reads as 0 and takes no writes.
int readblock(const TileMap& map, int x, int y);
void writeblock(TileMap& map, int x, int y, int value);

enum class TileAnimOp { End, Up, Down, Right, Left, Wait, ContinueIfTag };

struct TileAnimStep {
    TileAnimOp op = TileAnimOp::End;
    int argument = 0;

    friend bool operator==(TileAnimStep, TileAnimStep) = default;
};

struct TileAnimPattern {
    int first_tile = 0;  // The tileset tile that the pattern's first cell value shows at offset 0.
    int pause_tag = 0;
    std::array<TileAnimStep, TileAnimStepCount> steps{};

    friend bool operator==(const TileAnimPattern&, const TileAnimPattern&) = default;
};

struct TileAnimState {
    int cycle = 0;  // The current offset in tiles, which may be negative.
    int pt = 0;     // The next step.
    int skip = 0;   // Ticks left to wait.

    friend bool operator==(TileAnimState, TileAnimState) = default;
};

using TileAnimPatterns = std::array<TileAnimPattern, TileAnimPatternCount>;
using TileAnimStates = std::array<TileAnimState, TileAnimPatternCount>;

struct TilesetData {
    int num = 0;
    FrameRef spr;  // A strip one tile wide, from tileset_load(); empty when that failed.
    TileAnimStates anim{};
    TileAnimPatterns tastuf{};
};

}  // namespace zyr
