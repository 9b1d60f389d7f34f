// The map being played: its record, layers, walls, zones and NPCs, and the camera over it.
#pragma once

#include <vector>

#include "foundation/geometry.h"
#include "gamedata/maprecord.h"
#include "gamedata/npclocations.h"
#include "gamedata/npcs.h"
#include "gamedata/tilesets.h"
#include "gamedata/zonemap.h"
#include "graphics/tilemap.h"

namespace zyr {
namespace state {

// Scripts can store anything in any word, so one that serves as an index or a size is checked where it is used.
inline MapRecord gmap{};

// The map slices point into these three: refresh them after loading any.
inline std::vector<TileMap> maptiles;
inline TileMap pass;  // The walls.
inline Tilesets tilesets;

inline TileMap foemap;  // Formation set + 1 on each tile.
inline ZoneMap zmap;
inline XYPair mapsizetiles;

inline std::vector<NPCType> npcs;  // The definitions.
inline NPCInstances npc{};         // Those who stand on the map.

// The top left corner of the view, in map pixels.
inline int mapx = 0;
inline int mapy = 0;

inline bool harmtileflash = false;  // The next frame is one flash of the map's harm colour.

}  // namespace state

inline EdgeMode edge_mode() {
    return static_cast<EdgeMode>(state::gmap[GMap::EdgeMode]);
}

inline bool map_wraps() {
    return edge_mode() == EdgeMode::Wrap;
}

inline XYPair map_size_in_pixels() {
    return state::mapsizetiles * TileSize;
}

}  // namespace zyr
