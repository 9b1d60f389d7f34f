/*
 * Puts the current map's live data in step with its lumps, by loading them afresh or by merging
 * them against the baseline. Except for the foes, each reload first drops the saved state of its
 * part, so that an older copy cannot come back on the next visit. Tiles, walls and foes then have
 * to pass a size check before live data is touched. The flags and hashes in lump_reloading record
 * the outcome, and they decide how the next message about the same lump is treated.
 */
#include "editorlink/mapreload.h"

#include <tuple>

#include "foundation/debuglog.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/hash.h"
#include "foundation/util.h"
#include "gamedata/tilemaps.h"
#include "state/currentmap.h"
#include "state/gamestate.h"
#include "state/sounds.h"
#include "ui/errorscreen.h"
#include "ui/slices/slice.h"
#include "world/mapload.h"
#include "world/mapslices.h"
#include "world/mapstate.h"
#include "world/vehicles.h"
#include "world/walkabout.h"

namespace zyr {
namespace {

using state::lump_reloading;

int current_map() {
    return state::gam.map.id;
}

std::string lump_name(MapLump lump) {
    return maplumpname(current_map(), lump);
}

void log_reload(std::string_view name, std::string_view kind, const LumpReloadState& status) {
    debuginfo("{0} {1}.dirty={2} {1}.changed={3} {1}.mode={4}", name, kind, status.dirty ? -1 : 0,
              status.changed ? -1 : 0, to_int(status.mode));
}

// What is saved on leaving the map must come from the reloaded data.
void forget_saved_state(int mask) {
    deletemapstate(current_map(), mask, MapStatePrefix);
}

// Call it only after a full load, when the live data and the lump agree. After a merge the live
// data still holds the scripts' changes, and the old baseline stays the reference.
void renew_baseline(MapLump lump) {
    writeablecopyfile(lump_name(lump), OwnName(map_backup_name(lump)));
}

// The scripts' changes are still there, so it stays dirty.
void mark_merged(LumpReloadState& status, MapLump lump) {
    status.changed = false;
    // Without the new hash, try_reload_map_lump would take a second report of the same content for
    // a change and merge it again.
    status.hash = hash_file(lump_name(lump));
}

void copy_record_words(bool of_tiles) {
    const MapRecord stored = load_map_record(current_map());
    for (int word = 0; word < MapRecordWords; ++word) {
        // Each word belongs to exactly one half, so a call with true and one with false together
        // take over the whole record.
        if (gmap_index_affects_tiles(word) == of_tiles) state::gmap[word] = stored[word];
    }
}

// All that a lump says of an NPC.
auto placement(const NPCInst& npc) {
    // The tuple holds references, so it must be compared while the NPC still exists. The slice
    // pointer is left out, as it belongs to the running game.
    return std::tie(npc.id, npc.x, npc.y, npc.dir, npc.frame);
}

// An NPC that the editor has changed takes the editor's version, unless the editor has deleted one that the game had
// made into something else. Being hidden by tags counts as that.
void merge_npc_locations() {
    NPCInstances edited{};
    // Without a backup this stays zeroed, and every NPC that the lump holds then counts as changed
    // by the editor.
    NPCInstances baseline{};
    loadnpcl(lump_name(MapLump::NpcLocations), edited);
    if (const auto backup = own_map_backup(map_backup_name(MapLump::NpcLocations))) loadnpcl(*backup, baseline);
    for (int slot = 0; slot < NPCSlotCount; ++slot) {
        NPCInst& live = state::npc[slot];
        // The baseline is not renewed by a merge, so a slot that the editor changed before an
        // earlier merge still differs here and is taken again.
        if (placement(edited[slot]) == placement(baseline[slot])) continue;
        // Say the baseline id is 4 and the editor's is 0. A live id of 4 is removed, but a live id
        // of 9 stays. Had the editor only moved the NPC, its version would replace the 9 too.
        if (live.id != baseline[slot].id && edited[slot].id == 0) continue;
        // The assignment below overwrites this pointer, so the slice has to be deleted while it
        // can still be reached.
        if (live.sl != nullptr) deleteslice(live.sl);
        live = edited[slot];
    }
}

}  // namespace

void reloadmap_gmap_no_tilesets() {
    log_reload("RELOADMAP_GMAP_NO_TILESETS", "gmap", lump_reloading.gmap);
    forget_saved_state(MapDataMask::General);
    mark_unchanged(lump_reloading.gmap);
    copy_record_words(false);
    // This copies the records of all maps, so inspect_map_lump compares every map with this moment
    // from now on.
    writeablecopyfile(game + ".map", OwnName(map_record_backup_name()));

    apply_edge_mode();
    // The word is the song number plus one: 6 asks for song 5, and 0 passes on -1. A negative word
    // leaves the music as it is.
    if (state::gmap[GMap::Music] >= 0) play_or_stop_song(state::gmap[GMap::Music] - 1);
}

void reloadmap_tilemap_and_tilesets(Reload how) {
    constexpr MapLump Lump = MapLump::Tiles;
    log_reload("RELOADMAP_TILEMAP_AND_TILESETS", "maptiles", lump_reloading.maptiles);
    forget_saved_state(MapDataMask::Tiles);
    if (!tilemap_is_same_size(Lump, "tilemaps")) return;

    // The new tileset words have to be in state::gmap before the tilesets are applied.
    copy_record_words(true);
    apply_map_tilesets();
    if (how == Reload::Full) {
        loadmap_tilemap(current_map());
        renew_baseline(Lump);
    } else {
        const auto backup = own_map_backup(map_backup_name(Lump));
        // If there is no baseline or the merge fails, the lump stays marked as changed and the
        // menu goes on showing it.
        if (backup && mergetilemaps(state::maptiles, lump_name(Lump), *backup)) {
            mark_merged(lump_reloading.maptiles, Lump);
        }
        refresh_map_slice();
    }
}

void reloadmap_passmap(Reload how) {
    constexpr MapLump Lump = MapLump::Walls;
    log_reload("RELOADMAP_PASSMAP", "passmap", lump_reloading.passmap);
    forget_saved_state(MapDataMask::Walls);
    if (!tilemap_is_same_size(Lump, "wallmap")) return;

    if (how == Reload::Full) {
        loadmap_passmap(current_map());
        renew_baseline(Lump);
    } else if (const auto backup = own_map_backup(map_backup_name(Lump));
               backup && mergetilemap(state::pass, lump_name(Lump), *backup)) {
        mark_merged(lump_reloading.passmap, Lump);
    }
}

void reloadmap_foemap() {
    log_reload("RELOADMAP_FOEMAP", "foemap", lump_reloading.foemap);
    // Foes have no saved state to drop and no merge, so a load after the size check is all there
    // is.
    if (tilemap_is_same_size(MapLump::Foes, "foemap")) loadmap_foemap(current_map());
}

void reloadmap_zonemap() {
    log_reload("RELOADMAP_ZONEMAP", "zonemap", lump_reloading.zonemap);
    forget_saved_state(MapDataMask::Zones);
    loadmap_zonemap(current_map());
}

void reloadmap_npcl(Reload how) {
    forget_saved_state(MapDataMask::NpcLocations);
    if (how == Reload::Full) {
        loadmap_npcl(current_map());
        renew_baseline(MapLump::NpcLocations);
    } else {
        merge_npc_locations();
        mark_merged(lump_reloading.npcl, MapLump::NpcLocations);
        visnpc();
    }
    // Both branches can replace or remove the NPC that is being ridden, so this comes after them.
    check_ridden_vehicle();
}

void reloadmap_npcd() {
    forget_saved_state(MapDataMask::NpcDefinitions);
    loadmap_npcd(current_map());
    check_ridden_vehicle();
}

// Both dimensions must match: a lump of 64 by 50 is refused on a map of 64 by 64. On false the
// caller has to stop, since the live arrays keep the old size.
bool tilemap_is_same_size(MapLump lump, std::string_view what) {
    TileMapInfo stored;
    gettilemapinfo(lump_name(lump), stored);
    if (XYPair{stored.wide, stored.high} == state::mapsizetiles) return true;
    notification(
        fmt::format("Could not reload {} because the map size has changed. The map must be reloaded. Press F5 and "
                    "choose 'Reload map'.",
                    what));
    return false;
}

// copy_record_words and inspect_map_lump both rely on this split. A word moved from one side to
// the other changes which reload takes it and which comparison notices it.
bool gmap_index_affects_tiles(int word) {
    const auto name = static_cast<GMap>(word);
    return name == GMap::Tileset || name == GMap::TileFlags ||
           (name >= GMap::Layer0Tileset && name <= GMap::WalkaboutLayer && name != GMap::Reserved);
}

}  // namespace zyr
