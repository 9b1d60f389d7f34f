// Loads each kind of a map's data from the game's lumps into the current map, and refreshes what depends on it.
#pragma once

#include <cstdint>

#include "gamedata/lumpnames.h"
#include "state/lumpreloading.h"

namespace zyr {

// Bits for the kinds of a map's data, as scripts pass them. They are always loaded and saved in this order.
struct MapDataMask {
    static constexpr int General = 1;
    static constexpr int NpcLocations = 2;
    static constexpr int NpcDefinitions = 4;
    static constexpr int Tiles = 8;
    static constexpr int Walls = 16;
    static constexpr int Zones = 32;
    static constexpr int All = 63;
};

void loadmap_gmap(int mapnum);
void loadmap_npcl(int mapnum);
void loadmap_npcd(int mapnum);
void loadmap_tilemap(int mapnum);
void loadmap_passmap(int mapnum);
void loadmap_foemap(int mapnum);
void loadmap_zonemap(int mapnum);  // After the tiles, whose size a map without zones needs.
void loadmaplumps(int mapnum, int loadmask);

void loaddoor(int mapnum);
void load_fset_frequencies();

// Gives every visible NPC the picture of its definition again.
void reloadnpc();

// What must follow when the map's record, or its tile layers, have been replaced from anywhere.
void apply_map_record();
void apply_map_tilesets();  // The part of apply_map_record() that concerns the layers.
void apply_edge_mode();     // The part that concerns what lies beyond the edges.
void apply_tile_layers();

// Notes that the data is as it was loaded: neither scripts nor the editor have changed it since.
void mark_unchanged(LumpReloadState& kind);

// The same, with the hash of the lump that it came from.
void mark_loaded(LumpReloadState& kind, int mapnum, MapLump lump);

}  // namespace zyr
