// The tileset of each map layer, and the animation of its two tile patterns (".tap").
#pragma once

#include <array>
#include <memory>

#include "gamedata/maprecord.h"
#include "graphics/tilemap.h"

namespace zyr {

// By layer. Loading another tileset replaces the record, so map slices that point at it must then be refreshed.
using Tilesets = std::array<std::unique_ptr<TilesetData>, MaxMapLayers>;

// A tileset that the lump does not hold has patterns that never move.
TileAnimPatterns loadtanim(int tileset);
void savetanim(int tileset, const TileAnimPatterns& patterns);

// Restarts the layer's animation even when it has that tileset already. A layer out of range is logged.
void loadtilesetdata(Tilesets& tilesets, int layer, int tileset, bool lockstep = true);
void unloadtilesetdata(std::unique_ptr<TilesetData>& tileset);

// Puts a layer's animation in step with the first other layer that shows the same tileset.
void lockstep_tile_animation(Tilesets& tilesets, int layer);

void loadmaptilesets(Tilesets& tilesets, const MapRecord& map, bool reset_animations = true);
void unloadmaptilesets(Tilesets& tilesets);

// One tick of every layer's patterns, or of one tileset's.
void animatetilesets(Tilesets& tilesets);
void cycletile(TileAnimStates& states, const TileAnimPatterns& patterns);

}  // namespace zyr
