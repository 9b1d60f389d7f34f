// Commands for the current map: its tiles, walls, record, tilesets and saved states.

#include "foundation/util.h"
#include "gamedata/general.h"
#include "graphics/drawmap.h"
#include "scripts/commands/library.h"
#include "state/currentmap.h"
#include "state/gamestate.h"
#include "state/lumpreloading.h"
#include "world/gamemenus.h"
#include "world/mapload.h"
#include "world/mapslices.h"
#include "world/mapstate.h"

namespace zyr {
namespace {

using state::gmap;
using state::lump_reloading;
using state::tilesets;

// The highest value a script may write to a cell, for tiles as well as for walls.
constexpr int MaxCellValue = 255;

void currentmap(Args) {
    state::scriptret = state::gam.map.id;
}

// Tiles and walls.

bool is_map_layer(int layer) {
    // Both lists must have the layer, since callers use the result to index either one. A negative
    // layer fails too, which loadtileset and changetileset rely on to skip their step for a single
    // layer.
    return has_index(state::maptiles, layer) && has_index(tilesets, layer);
}

XYPair nearest_tile(Args args) {
    // Positions off the map move to its nearest edge: on a map 20 tiles wide, x 25 becomes 19 and
    // x -3 becomes 0.
    return {bound(args[0], 0, state::mapsizetiles.x - 1), bound(args[1], 0, state::mapsizetiles.y - 1)};
}

void readmapblock(Args args) {
    const auto [x, y] = nearest_tile(args);
    // The layer may be left out, and then means layer 0.
    if (const int layer = args.value_or(2, 0); is_map_layer(layer)) {
        state::scriptret = readblock(state::maptiles[layer], x, y);
    }
}

void writemapblock(Args args) {
    const auto [x, y] = nearest_tile(args);
    const int tile = args[2];
    const int layer = args.value_or(3, 0);
    // A bad tile is refused, while writepassblock clamps a bad wall value. The position is clamped
    // in both.
    if (!is_map_layer(layer) || !in_bound(tile, 0, MaxCellValue)) return;
    writeblock(state::maptiles[layer], x, y, tile);
    // Marks the live tiles as changed, so that lump reloading can tell they no longer match what
    // was loaded.
    lump_reloading.maptiles.dirty = true;
}

void readpassblock(Args args) {
    const auto [x, y] = nearest_tile(args);
    state::scriptret = readblock(state::pass, x, y);
}

void writepassblock(Args args) {
    const auto [x, y] = nearest_tile(args);
    writeblock(state::pass, x, y, bound(args[2], 0, MaxCellValue));
    lump_reloading.passmap.dirty = true;
}

// The map's record.

bool is_script_map_word(int word) {
    // TileFlags is the last word open to scripts, and is itself included.
    return in_bound(word, 0, to_int(GMap::TileFlags));
}

void readgmap(Args args) {
    if (is_script_map_word(args[0])) state::scriptret = gmap[args[0]];
}

void writegmap(Args args) {
    if (!is_script_map_word(args[0])) return;
    const auto word = static_cast<GMap>(args[0]);
    // Stored before the steps below, so that whatever they run finds the new value in the record.
    gmap[word] = args[1];
    if (word == GMap::MinimapAllowed || word == GMap::SavingAllowed) check_menu_tags();
    if (word == GMap::EdgeMode) setoutside(WrapAround);  // Whatever the mode; scripts set the edge tile afterwards.
    // In the other modes the tile is only stored. A script that wants an edge tile must therefore
    // set the mode first and the tile second.
    if (word == GMap::EdgeTile && edge_mode() == EdgeMode::EdgeTile) setoutside(args[1]);
    if (word == GMap::WalkerLayering) refresh_walkabout_layer_sort();
    lump_reloading.gmap.dirty = true;
}

// Tilesets. A negative layer stands for the map's default tileset.

void replace_default_tileset(int tileset) {
    for (int layer = 0; layer < MaxMapLayers; ++layer) {
        // A 0 in the record means that the layer follows the default tileset. Layers that name
        // their own are left alone.
        if (gmap[layer_tileset_index(layer)] == 0) loadtilesetdata(tilesets, layer, tileset);
    }
}

// The map's record stays as it is, so a negative tileset brings back what that names.
void loadtileset(Args args) {
    // Changes only what is loaded. A negative layer with tileset 3 gives 3 to the layers that
    // follow the default, both negative reload everything from the record, and a real layer with a
    // negative tileset changes nothing.
    const int tileset = args[0];
    const int layer = args.value_or(1, -1);
    if (tileset > state::gen[Gen::MaxTileset]) return;
    if (layer < 0 && tileset < 0) loadmaptilesets(tilesets, gmap);
    if (layer < 0 && tileset >= 0) replace_default_tileset(tileset);
    if (is_map_layer(layer) && tileset >= 0) loadtilesetdata(tilesets, layer, tileset);
    refresh_map_slice_tilesets();
}

// Unlike loadtileset, this writes to the record and then loads all the tilesets from it, so the
// order of the two steps matters. Live changes made by loadtileset are replaced by what the record
// says.
void changetileset(Args args) {
    const int tileset = args[0];
    const int layer = args[1];
    if (tileset > state::gen[Gen::MaxTileset]) return;
    if (layer < 0 && tileset >= 0) gmap[GMap::Tileset] = tileset;
    // Stored one higher, since 0 stands for the default: tileset 4 is stored as 5, and any
    // negative tileset as 0.
    if (is_map_layer(layer)) gmap[layer_tileset_index(layer)] = large(tileset + 1, 0);
    loadmaptilesets(tilesets, gmap);
    refresh_map_slice_tilesets();
}

// The pointer is only borrowed from tilesets, so use it at once and don't keep it past a tileset
// change. It is null for a layer that doesn't exist, and then the commands leave the return value
// alone.
TilesetData* tileset_of(int layer) {
    return is_map_layer(layer) ? tilesets[layer].get() : nullptr;
}

void layertileset(Args args) {
    if (const TilesetData* tileset = tileset_of(args[0])) state::scriptret = tileset->num;
}

// Points into the live tileset, so writing through it changes the running animation. Null covers
// both a bad layer and a bad pattern.
TileAnimState* animation_of(int pattern, int layer) {
    TilesetData* tileset = tileset_of(layer);
    return tileset && has_index(tileset->anim, pattern) ? &tileset->anim[pattern] : nullptr;
}

void settileanimationoffset(Args args) {
    if (TileAnimState* animation = animation_of(args[0], args.value_or(2, 0))) {
        // The remainder brings an offset past the end of the tileset back in: TilesPerTileset + 3
        // becomes 3.
        animation->cycle = args[1] % TilesPerTileset;
    }
}

void gettileanimationoffset(Args args) {
    if (const TileAnimState* animation = animation_of(args[0], args.value_or(1, 0))) {
        state::scriptret = animation->cycle;
    }
}

void animationstarttile(Args args) {
    const int tile = args[0];
    const TilesetData* tileset = tileset_of(args.value_or(1, 0));
    // An ordinary tile is its own answer, and needs no tileset.
    if (tile < TilesPerTileset) {
        state::scriptret = tile;
    } else if (tile <= MaxCellValue && tileset) {
        const int animated = tile - TilesPerTileset;
        // Animated tiles come in blocks of TilesPerAnimation, one for each pattern. The quotient
        // picks the pattern and the remainder the place within it, so the second tile of block 1
        // answers that pattern's first_tile plus 1.
        state::scriptret = tileset->tastuf[animated / TilesPerAnimation].first_tile + animated % TilesPerAnimation;
    }
}

// Saved states. The first argument holds MapDataMask bits.

constexpr int LastScriptState = 31;
constexpr int OwnState = 255;  // The one that the map loads when it is entered.

void savemapstate(Args args) {
    // Without zyr:: the name would find this command itself. The prefixes keep script state 5
    // apart from the own state of map 5.
    if (in_bound(args[1], 0, LastScriptState)) zyr::savemapstate(args[1], args[0], ScriptStatePrefix);
    if (args[1] == OwnState) zyr::savemapstate(state::gam.map.id, args[0], MapStatePrefix);
}

void loadmapstate(Args args) {
    if (in_bound(args[1], 0, LastScriptState)) {
        // With this fallback, loading a script state that was not saved leaves the live map as it
        // is.
        zyr::loadmapstate(args[1], args[0], ScriptStatePrefix, Fallback::KeepLiveData);
    }
    if (args[1] == OwnState) zyr::loadmapstate(state::gam.map.id, args[0], MapStatePrefix);
}

void resetmapstate(Args args) {
    // Goes back to the map's lumps, not to a saved state.
    loadmaplumps(state::gam.map.id, args[0]);
}

void deletemapstate(Args args) {
    // Removes the map's own state only. The numbered script states have another prefix and aren't
    // touched.
    zyr::deletemapstate(state::gam.map.id, args[0], MapStatePrefix);
}

constexpr Command MapDataCommands[] = {
    {CommandId::CurrentMap, currentmap},
    {CommandId::ReadMapBlock, readmapblock},
    {CommandId::WriteMapBlock, writemapblock},
    {CommandId::ReadPassBlock, readpassblock},
    {CommandId::WritePassBlock, writepassblock},
    {CommandId::ReadGmap, readgmap},
    {CommandId::WriteGmap, writegmap},
    {CommandId::LoadTileset, loadtileset},
    {CommandId::ChangeTileset, changetileset},
    {CommandId::LayerTileset, layertileset},
    {CommandId::SetTileAnimationOffset, settileanimationoffset},
    {CommandId::GetTileAnimationOffset, gettileanimationoffset},
    {CommandId::AnimationStartTile, animationstarttile},
    {CommandId::SaveMapState, savemapstate},
    {CommandId::LoadMapState, loadmapstate},
    {CommandId::ResetMapState, resetmapstate},
    {CommandId::DeleteMapState, deletemapstate},
};

}  // namespace

std::span<const Command> map_data_commands() {
    return MapDataCommands;
}

}  // namespace zyr
