// Paints the layers of a map from its plan, each as one large picture, and cuts such pictures into tiles.
#pragma once

#include <string_view>

#include "sample/paint.h"

namespace zyr::sample {

// A map as text, with a character for each tile.
struct Plan {
    Rows rows;

    XYPair size() const { return size_of(rows); }
    // Beyond the edge the plan goes on as it ends.
    char at(XYPair tile) const;
    bool is(XYPair tile, std::string_view symbols) const { return symbols.find(at(tile)) != std::string_view::npos; }
};

constexpr int WaterFrames = 4;
Drawing water_tile(int frame, int shade);

// Each of these is given the symbols of the tiles that it is about.
Drawing meadow(const Plan& plan, std::string_view water);
Drawing paths(const Plan& plan, std::string_view path);
Drawing cave_floor(const Plan& plan, std::string_view water);
Drawing cave_walls(const Plan& plan, std::string_view rock);
Drawing room(const Plan& plan, std::string_view outside, std::string_view wall, std::string_view rug);

struct TiledLayer {
    std::vector<Drawing> tileset;  // Tile 0 is empty.
    Drawing cells;
};

// Throws if the picture has more different tiles than a tileset holds.
TiledLayer cut_into_tiles(const Drawing& picture);

}  // namespace zyr::sample
