// The general record of each map (".map"): its tilesets, music, edges and scripts.
#pragma once

#include "foundation/enumarray.h"

namespace zyr {

// The words of a map's record. A script id of 0 is none.
enum class GMap {
    Tileset = 0,  // For the layers that name none of their own.
    Music = 1,    // Song + 1; 0 is silence, and -1 keeps what is playing.
    MinimapAllowed = 2,
    SavingAllowed = 3,
    ShowNameTicks = 4,
    EdgeMode = 5,  // See EdgeMode.
    EdgeTile = 6,
    AutorunScript = 7,
    AutorunArgument = 8,
    HarmDamage = 9,
    HarmFlashColor = 10,
    FootOffset = 11,  // Pixels by which walkers are drawn lower.
    AfterBattleScript = 12,
    InsteadOfBattleScript = 13,
    EachStepScript = 14,
    OnKeyScript = 15,
    WalkerLayering = 16,   // See WalkerLayering.
    NpcStateSaving = 17,   // See StateSaving.
    TileStateSaving = 18,  // The same, for tiles, walls and zones.
    TileFlags = 19,        // The player only carries this word, for scripts and the editor.
    SaveOffsetX = 20,      // Tiles by which positions in saved games are shifted.
    SaveOffsetY = 21,
    Layer0Tileset = 22,  // Tileset + 1, or 0 for the map's: see layer_tileset_index.
    Reserved = 25,
    Layer3Tileset = 26,
    WalkaboutLayer = 31,  // How many tile layers are drawn below the walkers; 0 in the lump means 2.
};

constexpr int MapRecordWords = 32;
constexpr int MaxMapLayers = 8;

using MapRecord = EnumArray<GMap, int, MapRecordWords>;

enum class EdgeMode { Crop, Wrap, EdgeTile };
enum class WalkerLayering { HeroesOverNpcs, NpcsOverHeroes, Together };

// Saved state is loaded on entering the map unless it is ignored; only `Remember` saves it on leaving.
enum class StateSaving { Forget, Remember, Ignore };

// The record as stored. Words that the game's data lacks read as 0.
MapRecord load_map_record(int map);
void save_map_record(const MapRecord& record, int map);

// The word that names the tileset of a layer below MaxMapLayers.
constexpr GMap layer_tileset_index(int layer) {
    return static_cast<GMap>(layer < 3 ? to_int(GMap::Layer0Tileset) + layer : to_int(GMap::Layer3Tileset) + layer - 3);
}

// The tileset that a layer is drawn with.
constexpr int layer_tileset(const MapRecord& record, int layer) {
    const int own = record[layer_tileset_index(layer)];
    return own == 0 ? record[GMap::Tileset] : own - 1;
}

}  // namespace zyr
