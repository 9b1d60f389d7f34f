/*
 * Saves the live map data to files in the temporary folder, one for each kind of data, and loads
 * it back. A table ties each mask bit to its file suffix, saver and loader, and the functions that
 * take a mask walk that table from top to bottom. A loader that finds no usable file either loads
 * the map's lump or leaves the live data, as its fallback says; after a load it refreshes what
 * depends on the data. The rest makes backup copies and clears out temporary files.
 */
#include "world/mapstate.h"

#include "foundation/debuglog.h"
#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/ownfiles/removal.h"
#include "foundation/paths.h"
#include "foundation/util.h"
#include "gamedata/npcs.h"
#include "gamedata/tilemaps.h"
#include "gamedata/wordbuffer.h"
#include "gamedata/zonefile.h"
#include "scripts/scripterr.h"
#include "state/currentmap.h"
#include "state/gamestate.h"
#include "state/runsettings.h"
#include "world/mapload.h"
#include "world/walkabout.h"

namespace zyr {
namespace {

// These must differ from one another, because the rest of a map's file name is the same for each
// kind. They must also end in .tmp, or deletetemps() would pass them over.
constexpr std::string_view RecordSuffix = "_map.tmp";
constexpr std::string_view NpcLocationsSuffix = "_l.reld.tmp";
constexpr std::string_view NpcDefinitionsSuffix = "_n.tmp";
constexpr std::string_view TilesSuffix = "_t.tmp";
constexpr std::string_view WallsSuffix = "_p.tmp";
constexpr std::string_view ZonesSuffix = "_z.tmp";

struct StateKind {
    int bit;
    std::string_view suffix;
    void (*save)(int mapnum, std::string_view prefix);
    void (*load)(int mapnum, std::string_view prefix, Fallback fallback);
};

// The order counts when loading: the zone loader measures its file against the map's size in
// tiles, so the tiles have to be in place by then. A mask of 9, General and Tiles, runs the first
// and the fourth row.
constexpr StateKind StateKinds[] = {
    {MapDataMask::General, RecordSuffix, savemapstate_gmap, loadmapstate_gmap},
    {MapDataMask::NpcLocations, NpcLocationsSuffix, savemapstate_npcl, loadmapstate_npcl},
    {MapDataMask::NpcDefinitions, NpcDefinitionsSuffix, savemapstate_npcd, loadmapstate_npcd},
    {MapDataMask::Tiles, TilesSuffix, savemapstate_tilemap, loadmapstate_tilemap},
    {MapDataMask::Walls, WallsSuffix, savemapstate_passmap, loadmapstate_passmap},
    {MapDataMask::Zones, ZonesSuffix, savemapstate_zonemap, loadmapstate_zonemap},
};

// For the tiles of map 12 under the prefix "map", this gives map12_t.tmp in the temporary folder.
std::string state_file(int mapnum, std::string_view prefix, std::string_view suffix) {
    return mapstatetemp(mapnum, prefix).append(suffix);
}

// The state files are the player's own: used under their exact names, never through a link or a second name, and
// never another user's. One that is not so is not this run's state, and the map's lump is loaded instead.
bool is_own_state(const std::string& file) {
    return static_cast<bool>(open_own_file(OwnName(file)));
}

// The result of closing is tested as well, because buffered bytes may fail to reach the disk only
// then. A failure is logged and not passed on, so a saver's caller cannot tell.
void write_state(const std::string& file, std::string_view bytes) {
    File state = open_own_file(OwnName(file), OpenMode::Write);
    if (!state.write(bytes) || !state.close()) debug("could not write {}: {}", file, get_sys_err_string());
}

// Reports a difference: to the script that asked, or else to the log.
bool sizes_agree(std::string_view kind, const std::string& file, XYPair saved, XYPair map) {
    if (saved == map) return true;
    const std::string problem =
        fmt::format("tried to load saved {} state which is size {}*{}, while the map is size {}*{}", kind, saved.x,
                    saved.y, map.x, map.y);
    if (state::insideinterpreter) {
        reporterr(problem, ErrorLevel::Bound);
    } else {
        debug("loadmapstate_{}({}): {}", kind, file, problem);
    }
    return false;
}

XYPair stored_size(const std::string& file) {
    TileMapInfo info;
    gettilemapinfo(file, info);
    return {info.wide, info.high};
}

// Against the current map's lump, because a script's state number is not a map's.
bool fits_current_map(std::string_view kind, const std::string& file, MapLump lump) {
    // Ownership is tested first, so a missing file is refused without a word, and only a usable
    // file of the wrong size is reported.
    return is_own_state(file) &&
           sizes_agree(kind, file, stored_size(file), stored_size(maplumpname(state::gam.map.id, lump)));
}

using OwnNameTest = bool (*)(const std::string& name);

// Hidden files stay, and so do folders. The names are the player's own, so only the spelling that it gives them
// counts: a user's NOTES.TMP is no NAME.tmp.
NameTest visible_and(OwnNameTest doomed) {
    return [doomed](std::string_view name) { return !name.starts_with('.') && doomed(std::string(name)); };
}

void delete_files(const std::string& folder, OwnNameTest doomed) {
    remove_files(folder, visible_and(doomed));
}

// Used through visible_and(), so even this test spares hidden files.
bool any_file(const std::string& /*name*/) {
    return true;
}

bool is_temporary(const std::string& name) {
    return name.ends_with(".tmp");
}

}  // namespace

std::string mapstatetemp(int mapnum, std::string_view prefix) {
    return fmt::format("{}{}{}", tmpdir, prefix, mapnum);
}

// The file is nothing but the record's words, four bytes each with the lowest first. The loader
// reads as many words as the array holds, so the two must keep the same width and order.
void savemapstate_gmap(int mapnum, std::string_view prefix) {
    std::string bytes;
    for (const int word : state::gmap) append_le<std::int32_t>(bytes, word);
    write_state(state_file(mapnum, prefix, RecordSuffix), bytes);
}

void savemapstate_npcl(int mapnum, std::string_view prefix) {
    save_npc_locations(OwnName(state_file(mapnum, prefix, NpcLocationsSuffix)), state::npc);
}

void savemapstate_npcd(int mapnum, std::string_view prefix) {
    write_state(state_file(mapnum, prefix, NpcDefinitionsSuffix),
                npcd_lump(state::npcs, static_cast<int>(state::npcs.size())));
}

void savemapstate_tilemap(int mapnum, std::string_view prefix) {
    write_state(state_file(mapnum, prefix, TilesSuffix), tilemaps_lump(state::maptiles));
}

void savemapstate_passmap(int mapnum, std::string_view prefix) {
    // The walls are a single tile map, passed as a span of one so that they can share the tile
    // layers' file format.
    write_state(state_file(mapnum, prefix, WallsSuffix), tilemaps_lump({&state::pass, 1}));
}

void savemapstate_zonemap(int mapnum, std::string_view prefix) {
    savezonemap(state::zmap, OwnName(state_file(mapnum, prefix, ZonesSuffix)));
}

void loadmapstate_gmap(int mapnum, std::string_view prefix, Fallback fallback) {
    if (File file = open_own_file(OwnName(state_file(mapnum, prefix, RecordSuffix)))) {
        mark_unchanged(state::lump_reloading.gmap);
        for (int& word : state::gmap) word = file.read_le<std::int32_t>();
        // This works from the new record, so it has to wait until the words have been read.
        apply_map_record();
    } else if (fallback == Fallback::LoadLump) {
        loadmap_gmap(mapnum);
    }
}

void loadmapstate_npcl(int mapnum, std::string_view prefix, Fallback fallback) {
    if (const std::string file = state_file(mapnum, prefix, NpcLocationsSuffix); is_own_state(file)) {
        load_npc_locations(file, state::npc);
        visnpc();
    } else if (fallback == Fallback::LoadLump) {
        loadmap_npcl(mapnum);
    }
}

void loadmapstate_npcd(int mapnum, std::string_view prefix, Fallback fallback) {
    if (const std::string file = state_file(mapnum, prefix, NpcDefinitionsSuffix); is_own_state(file)) {
        state::npcs = loadnpcd(file);
        // This goes before reloadnpc(), which gives pictures only to the NPCs that are visible.
        visnpc();
        reloadnpc();
    } else if (fallback == Fallback::LoadLump) {
        loadmap_npcd(mapnum);
    }
}

void loadmapstate_tilemap(int mapnum, std::string_view prefix, Fallback fallback) {
    const std::string file = state_file(mapnum, prefix, TilesSuffix);
    // Tested before anything live is touched: with KeepLiveData, a refused file leaves the present
    // tiles and their reload state as they were. The walls are handled the same way.
    if (fits_current_map("tilemap", file, MapLump::Tiles)) {
        mark_unchanged(state::lump_reloading.maptiles);
        state::maptiles = loadtilemaps(file);
        apply_tile_layers();
    } else if (fallback == Fallback::LoadLump) {
        loadmap_tilemap(mapnum);
    }
}

void loadmapstate_passmap(int mapnum, std::string_view prefix, Fallback fallback) {
    const std::string file = state_file(mapnum, prefix, WallsSuffix);
    if (fits_current_map("passmap", file, MapLump::Walls)) {
        mark_unchanged(state::lump_reloading.passmap);
        state::pass = loadtilemap(file);
    } else if (fallback == Fallback::LoadLump) {
        loadmap_passmap(mapnum);
    }
}

// Unlike tiles and walls, the zones are loaded before their size is compared, so the live zones
// are already overwritten when a mismatch shows. They are then reset to the map's size, and
// LoadLump goes on to load the lump. With KeepLiveData the reset zones stay, and the earlier ones
// are lost; those survive only if the file itself was refused.
void loadmapstate_zonemap(int mapnum, std::string_view prefix, Fallback fallback) {
    if (const std::string file = state_file(mapnum, prefix, ZonesSuffix); is_own_state(file)) {
        mark_unchanged(state::lump_reloading.zonemap);
        loadzonemap(state::zmap, file, state::mapsizetiles);
        if (sizes_agree("zonemap", file, {state::zmap.wide, state::zmap.high}, state::mapsizetiles)) return;
        cleanzonemap(state::zmap, state::mapsizetiles.x, state::mapsizetiles.y);
    }
    if (fallback == Fallback::LoadLump) loadmap_zonemap(mapnum);
}

// The data comes from the current map whatever number is given; the number and the prefix only
// choose the file names.
void savemapstate(int mapnum, int savemask, std::string_view prefix) {
    for (const StateKind& kind : StateKinds) {
        if (savemask & kind.bit) kind.save(mapnum, prefix);
    }
}

void loadmapstate(int mapnum, int loadmask, std::string_view prefix, Fallback fallback) {
    for (const StateKind& kind : StateKinds) {
        if (loadmask & kind.bit) kind.load(mapnum, prefix, fallback);
    }
}

// Needs just the suffix from each row, so no live data is read or changed.
void deletemapstate(int mapnum, int killmask, std::string_view prefix) {
    for (const StateKind& kind : StateKinds) {
        if (killmask & kind.bit) remove_own_file(OwnName(state_file(mapnum, prefix, kind.suffix)));
    }
}

// Both the start and the end of the name must match. mapbackup.map starts with "map" but does not
// end in .tmp, and dt1.tmp ends rightly but has neither prefix, so both stay.
void deletetemps() {
    delete_files(tmpdir, [](const std::string& name) {
        return is_temporary(name) && (name.starts_with(MapStatePrefix) || name.starts_with(ScriptStatePrefix));
    });
}

void makebackups() {
    writeablecopyfile(game + ".dt1", OwnName(tmpdir + "dt1.tmp"));
    writeablecopyfile(game + ".for", OwnName(tmpdir + "for.tmp"));
}

std::string map_backup_name(MapLump lump) {
    // The lump's enum value is itself a character, and becomes the extension.
    return tmpdir + "mapbackup." + static_cast<char>(lump);
}

std::string map_record_backup_name() {
    return tmpdir + "mapbackup.map";
}

std::optional<std::string> own_map_backup(std::string backup) {
    if (is_own_state(backup)) return backup;
    return std::nullopt;
}

void make_map_backups() {
    for (const MapLump lump : {MapLump::Tiles, MapLump::Walls, MapLump::NpcLocations}) {
        writeablecopyfile(maplumpname(state::gam.map.id, lump), OwnName(map_backup_name(lump)));
    }
    writeablecopyfile(game + ".map", OwnName(map_record_backup_name()));
}

void cleanuptemp() {
    // Every string starts with an empty one, so with no temporary folder set, the test below could
    // take any working folder for our copy and empty it.
    if (tmpdir.empty()) return;
    const bool is_our_copy = !usepreunlump && workingdir.starts_with(tmpdir);
    // The copy needs its own pass although it lies under the temporary folder, because
    // delete_files() leaves folders where they are.
    if (!running_as_slave && is_our_copy) delete_files(workingdir, any_file);
    // In a game's own folder, where an editor may be writing a replacement meanwhile.
    if (!running_as_slave && !is_our_copy) remove_abandoned_files(workingdir);
    // Reached in every mode, even when the working folder belongs to an editor or is the game's
    // own.
    delete_files(tmpdir, any_file);
}

}  // namespace zyr
