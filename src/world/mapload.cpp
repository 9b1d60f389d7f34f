/*
 * Loads the parts of a map from their lumps into the shared state and brings up to date what hangs
 * on them. The tile and NPC loaders record the lump's hash in lump_reloading, replace the data and
 * then refresh what is shown. The general record has no hash taken, but renews tilesets, backdrop
 * and edges. Some parts build on others, so loadmaplumps keeps to a fixed order whatever the mask
 * holds.
 */
#include "world/mapload.h"

#include "foundation/debuglog.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/hash.h"
#include "gamedata/general.h"
#include "gamedata/tilemaps.h"
#include "gamedata/zonefile.h"
#include "graphics/drawmap.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/gamestate.h"
#include "world/mapdisplay.h"
#include "world/mapgeometry.h"
#include "world/mapslices.h"
#include "world/walkabout.h"

namespace zyr {

using state::lump_reloading;

void loadmap_gmap(int mapnum) {
    mark_unchanged(lump_reloading.gmap);
    state::gmap = load_map_record(mapnum);
    apply_map_record();
}

void loadmap_npcl(int mapnum) {
    mark_loaded(lump_reloading.npcl, mapnum, MapLump::NpcLocations);
    loadnpcl(maplumpname(mapnum, MapLump::NpcLocations), state::npc);
    visnpc();
}

void loadmap_npcd(int mapnum) {
    mark_loaded(lump_reloading.npcd, mapnum, MapLump::NpcDefinitions);
    state::npcs = loadnpcd(maplumpname(mapnum, MapLump::NpcDefinitions));
    // visnpc comes first because reloadnpc passes over NPCs that are not visible.
    visnpc();
    reloadnpc();
}

void loadmap_tilemap(int mapnum) {
    mark_loaded(lump_reloading.maptiles, mapnum, MapLump::Tiles);
    state::maptiles = loadtilemaps(maplumpname(mapnum, MapLump::Tiles));
    apply_tile_layers();
}

void loadmap_passmap(int mapnum) {
    mark_loaded(lump_reloading.passmap, mapnum, MapLump::Walls);
    state::pass = loadtilemap(maplumpname(mapnum, MapLump::Walls));
}

void loadmap_foemap(int mapnum) {
    mark_loaded(lump_reloading.foemap, mapnum, MapLump::Foes);
    state::foemap = loadtilemap(maplumpname(mapnum, MapLump::Foes));
}

void loadmap_zonemap(int mapnum) {
    const std::string lump = maplumpname(mapnum, MapLump::Zones);
    // Emptied before the test, so a map without a zone lump ends up with no zones and not with
    // those of the map before it.
    cleanzonemap(state::zmap, state::mapsizetiles.x, state::mapsizetiles.y);
    if (isfile(lump)) {
        mark_loaded(lump_reloading.zonemap, mapnum, MapLump::Zones);
        loadzonemap(state::zmap, lump, state::mapsizetiles);
    } else {
        mark_unchanged(lump_reloading.zonemap);
        lump_reloading.zonemap.hash = 0;
    }
}

void loadmaplumps(int mapnum, int loadmask) {
    if (loadmask & MapDataMask::General) loadmap_gmap(mapnum);
    // Goes ahead of the definitions, whose loader sets the sprites of the NPCs that are in place
    // by then.
    if (loadmask & MapDataMask::NpcLocations) loadmap_npcl(mapnum);
    if (loadmask & MapDataMask::NpcDefinitions) loadmap_npcd(mapnum);
    if (loadmask & MapDataMask::Tiles) loadmap_tilemap(mapnum);
    if (loadmask & MapDataMask::Walls) loadmap_passmap(mapnum);
    // Needs mapsizetiles, which the tiles set, so it has to stay behind them.
    if (loadmask & MapDataMask::Zones) loadmap_zonemap(mapnum);
}

void loaddoor(int mapnum) {
    constexpr int FirstVersionWithDoorRecords = 2;
    // Below that version the doors in memory are left as they are.
    if (state::gen[Gen::Version] < FirstVersionWithDoorRecords) return;
    deserdoors(game + ".dox", state::gam.map.door, mapnum);
}

void load_fset_frequencies() {
    // count_down_to_random_battle reads these copies, so a changed frequency has no effect until
    // this runs again.
    for (int set = 0; set < FormationSetCount; ++set) state::gam.foe_freq[set] = load_formation_set(set).frequency;
}

void reloadnpc() {
    for (int slot = 0; slot < NPCSlotCount; ++slot) {
        const NPCInst& npc = state::npc[slot];
        if (!npc.visible()) continue;
        // An NPC may name a definition that the map does not have. It is logged and keeps its
        // sprite as it was, while the rest are still done.
        if (!has_index(state::npcs, npc.definition())) {
            debug("reloadnpc: ignore npc {} because npc def {} is out of range (>{})", slot, npc.definition(),
                  std::ssize(state::npcs) - 1);
            continue;
        }
        const NPCType& definition = state::npcs[npc.definition()];
        set_walkabout_sprite(npc.sl, definition.picture, definition.palette);
        set_walkabout_vis(npc.sl, true);
    }
}

void apply_map_record() {
    apply_map_tilesets();
    correctbackdrop();
    apply_edge_mode();
}

void apply_map_tilesets() {
    constexpr int UsualWalkaboutLayer = 2;
    // Written back into gmap and not just used here, so later readers of the record find the 2 as
    // well.
    if (state::gmap[GMap::WalkaboutLayer] == 0) state::gmap[GMap::WalkaboutLayer] = UsualWalkaboutLayer;
    loadmaptilesets(state::tilesets, state::gmap);
    refresh_map_slice_tilesets();
}

void apply_edge_mode() {
    switch (edge_mode()) {
        case EdgeMode::Crop:
        case EdgeMode::Wrap: setoutside(WrapAround); break;
        case EdgeMode::EdgeTile: setoutside(state::gmap[GMap::EdgeTile]); break;
    }
}

void apply_tile_layers() {
    // The first layer gives the size of the whole map, so there has to be at least one.
    state::mapsizetiles = {state::maptiles.front().wide, state::maptiles.front().high};
    refresh_map_slice();
    // The leader may stand outside a map that has just become smaller. The crop uses the size set
    // above, so it cannot come earlier.
    set_trail_pos(0, cropposition(leader_pos(), TileSize));
}

void mark_unchanged(LumpReloadState& kind) {
    kind.dirty = kind.changed = false;
}

void mark_loaded(LumpReloadState& kind, int mapnum, MapLump lump) {
    mark_unchanged(kind);
    kind.hash = hash_file(maplumpname(mapnum, lump));
}

}  // namespace zyr
