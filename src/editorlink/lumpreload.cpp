/*
 * Decides for each reported lump whether, when and how it is reloaded. The entry points first
 * drain the channel into modified_lumps, then erase the names that reload_anywhere deals with; the
 * rest wait there until the map screen hands them to reload_on_map. Lumps of a map go through the
 * MapLumpKinds table, and reload_called_for weighs the chosen mode against the scripts' changes.
 * The statuses in lump_reloading are shared with the map reloading code, which updates them, and
 * with the preview menu, which shows them and sets the modes.
 */
#include "editorlink/lumpreload.h"

#include <algorithm>
#include <string>
#include <utility>

#include "editorlink/link.h"
#include "editorlink/mapreload.h"
#include "foundation/debuglog.h"
#include "foundation/globals.h"
#include "foundation/hash.h"
#include "foundation/paths.h"
#include "foundation/records.h"
#include "foundation/util.h"
#include "gamedata/binsize.h"
#include "graphics/audio/music.h"
#include "graphics/spritecache.h"
#include "party/inventory.h"
#include "state/gamestate.h"
#include "state/sounds.h"
#include "state/tags.h"
#include "world/mapload.h"
#include "world/mapstate.h"

namespace zyr {
namespace {

using state::lump_reloading;

// Palettes come as messages of their own, and the others are read whenever they are needed.
constexpr std::string_view IgnorableExtns[] = {"mn", "tmn", "d", "dor", "pal"};

// What each mode means for a kind of lump.
enum class Policy {
    Mergeable,    // As the modes are named.
    Plain,        // The same, but it cannot merge.
    OnlyAlways,   // Only "always" reloads it.
    NeverIsDirty  // Scripts' changes are not tracked, so the mode alone decides.
};

struct MapLumpKind {
    MapLump lump;
    int state_files;  // A MapDataMask bit; the foes have no state.
    // Refers to the live entry in lump_reloading, so a mode picked in the menu counts from the
    // next message on.
    LumpReloadState& status;
    Policy policy;
    void (*reload)(Reload how);
};

constexpr MapLumpKind MapLumpKinds[] = {
    {MapLump::Tiles, MapDataMask::Tiles, lump_reloading.maptiles, Policy::Mergeable, reloadmap_tilemap_and_tilesets},
    {MapLump::Walls, MapDataMask::Walls, lump_reloading.passmap, Policy::Mergeable, reloadmap_passmap},
    {MapLump::Foes, 0, lump_reloading.foemap, Policy::OnlyAlways, [](Reload) { reloadmap_foemap(); }},
    {MapLump::Zones, MapDataMask::Zones, lump_reloading.zonemap, Policy::Plain, [](Reload) { reloadmap_zonemap(); }},
    {MapLump::NpcLocations, MapDataMask::NpcLocations, lump_reloading.npcl, Policy::NeverIsDirty, reloadmap_npcl},
    {MapLump::NpcDefinitions, MapDataMask::NpcDefinitions, lump_reloading.npcd, Policy::Plain,
     [](Reload) { reloadmap_npcd(); }},
};

// Nothing when the lump is to be left alone.
std::optional<Reload> reload_called_for(const LumpReloadState& status, Policy policy) {
    // This is tested before `dirty`, so "always" overwrites the scripts' changes under every
    // policy.
    if (status.mode == LumpReloadMode::Always) return Reload::Full;
    if (status.mode == LumpReloadMode::Never || policy == Policy::OnlyAlways) return std::nullopt;

    const bool merging = status.mode == LumpReloadMode::Merge;
    if (policy == Policy::NeverIsDirty) return merging ? Reload::Merge : Reload::Full;
    // A clean lump gets a full reload even in merge mode, as there is nothing to keep. A dirty one
    // in merge mode gives Merge if it is Mergeable and nothing if it is Plain; a dirty one in "if
    // unchanged" mode is left alone.
    if (!status.dirty) return Reload::Full;
    return merging && policy == Policy::Mergeable ? std::optional(Reload::Merge) : std::nullopt;
}

// A lump is "name.t07" below map 100 and "100.t" from there on. -1 for any other name.
int map_number_of(std::string_view base, std::string_view extension) {
    // Extension "t07" gives 7, whatever the base. Base "100" with extension "t" gives 100, but
    // "99" with "t" gives -1, because a map below 100 must have its number in the extension.
    const int in_extension = extension.size() == 3 ? str2int(extension.substr(1), -1) : -1;
    const int in_base = str2int(base, -1);
    return in_extension == -1 && in_base >= 100 ? in_base : in_extension;
}

// Words that belong to the game in progress. A reload of the general data has to leave them alone,
// or it would put stored values over the running ones.
bool is_running_state(Gen word) {
    return (word >= Gen::SuspendBits && word <= Gen::PlaySeconds) || word == Gen::TextBoxBackdrop ||
           word == Gen::JoystickCalibrated;
}

void reload_general_data() {
    // Read into a copy first, so that the words to be kept are never overwritten in state::gen.
    decltype(state::gen) fresh{};
    xbload(game + ".gen", fresh, "reload lumps: .gen unreadable");
    for (int word = 0; word < GenWordCount; ++word) {
        if (!is_running_state(static_cast<Gen>(word))) state::gen[word] = fresh[word];
    }
}

// True means that the name is finished with and leaves the queue, even if nothing had to be done.
// False keeps it for reload_on_map.
bool reload_anywhere(const std::string& lump) {
    const std::string extension = justextension(lump);
    if (std::ranges::find(IgnorableExtns, extension) != std::end(IgnorableExtns)) return true;
    if (extension == "gen") {
        reload_general_data();
        return true;
    }
    if (try_reload_gfx_lump(extension) || try_reload_music_lump(trimextension(lump), extension)) return true;
    if (extension != "itm") return false;
    rebuild_inventory_captions();
    load_special_tag_caches();
    return true;
}

void reload_on_map(const std::string& lump) {
    const std::string extension = justextension(lump);
    if (extension == "efs") {
        load_fset_frequencies();
    } else if (extension == "map") {
        inspect_map_lump();
    } else if (extension == "dox") {
        // Doors have no mode and no check for scripts' changes: the current map's doors are simply
        // read again.
        deserdoors(game + ".dox", state::gam.map.door, state::gam.map.id);
    } else if (extension == "zsp") {
        // Scripts are not reloaded here. The flag makes the preview menu show them as changed, and
        // the reload waits until it is chosen there.
        lump_reloading.zsp.changed = true;
    } else if (lump != "plotscr.lst" && !try_reload_map_lump(trimextension(lump), extension)) {
        debuginfo("did not reload {}", lump);
    }
}

}  // namespace

void try_reload_lumps_anywhere() {
    receive_file_updates();
    // The predicate does the reloading while erase_if walks the queue, so reload_anywhere must not
    // add names to modified_lumps.
    std::erase_if(modified_lumps, reload_anywhere);
}

void try_to_reload_files_onmap() {
    try_reload_lumps_anywhere();
    // The queue is emptied before the loop. A name that is added during a reload lands in the new
    // list, and cannot disturb the one being walked.
    for (const std::string& lump : std::exchange(modified_lumps, {})) reload_on_map(lump);
}

void try_to_reload_files_inbattle() {
    try_reload_lumps_anywhere();
}

bool try_reload_gfx_lump(std::string_view extension) {
    if (extension == "til") {
        sprite_update_cache_tilesets();
        return true;
    }
    if (!extension.starts_with("pt")) return false;
    // "pt4" gives kind 4, and an extension without a number gives -1. If is_paletted_kind refuses
    // the result, the lump is not claimed and the later tests get their turn.
    const auto kind = static_cast<SpriteKind>(str2int(extension.substr(2), -1));
    if (is_paletted_kind(kind)) sprite_update_cache_pt(kind);
    return is_paletted_kind(kind);
}

bool try_reload_music_lump(std::string_view base, std::string_view extension) {
    constexpr std::string_view Prefix = "song";
    // There are two ways to name a song: extension "12" means song 12 whatever the base, and
    // otherwise a base of "song12" does.
    int song = str2int(extension, NoSong);
    if (song == NoSong && base.starts_with(Prefix)) song = str2int(base.substr(Prefix.size()), 0);
    if (song == NoSong) return false;
    // Only the present song has to be started again. Any other counts as dealt with, though
    // nothing is done.
    if (song == state::presentsong) {
        pausesong();
        playsongnum(song);
    }
    return true;
}

bool try_reload_map_lump(std::string_view base, std::string_view extension) {
    const int map = map_number_of(base, extension);
    // A file called "100" with no extension gets a map number too, so the test for an empty
    // extension is needed before front() is called below.
    if (map == -1 || extension.empty()) return false;
    const auto* kind = std::ranges::find(MapLumpKinds, static_cast<MapLump>(extension.front()), &MapLumpKind::lump);
    if (kind == std::end(MapLumpKinds)) return false;

    if (map != state::gam.map.id) {
        // Its remembered state would hide the change on the next visit.
        if (kind->status.mode != LumpReloadMode::Never) deletemapstate(map, kind->state_files, MapStatePrefix);
    } else if (hash_file(join_path(workingdir, fmt::format("{}.{}", base, extension))) != kind->status.hash) {
        // Set before the decision, so that a lump the mode leaves alone still shows as changed in
        // the preview menu and can be reloaded by hand.
        kind->status.changed = true;
        if (const auto how = reload_called_for(kind->status, kind->policy)) kind->reload(*how);
    }
    return true;
}

void inspect_map_lump() {
    std::vector<int> mask(dimbinsize(BinsizeId::Map) + 1);
    // Words that go with the tiles are masked out, because reloadmap_tilemap_and_tilesets takes
    // them. A map whose tileset alone has changed therefore counts as the same here.
    for (int word = 0; word < std::ssize(mask); ++word) mask[word] = gmap_index_affects_tiles(word) ? 0 : 1;
    const auto backup = own_map_backup(map_record_backup_name());
    const auto verdicts =
        backup ? compare_files_by_record(game + ".map", *backup, record_words(BinsizeId::Map), mask) : std::nullopt;
    if (!verdicts) return debug("inspect_MAP_lump: couldn't compare!");

    LumpReloadState& status = lump_reloading.gmap;
    for (int map = 0; map < std::ssize(*verdicts); ++map) {
        if ((*verdicts)[map] == RecordDifference::Same) continue;
        if (status.mode != LumpReloadMode::Never) deletemapstate(map, MapDataMask::General, MapStatePrefix);
        if (map != state::gam.map.id) continue;
        status.changed = true;
        // Plain yields either a full reload or nothing, so it is enough to test whether there is a
        // value. The reload renews the backup file, but the verdicts were worked out before the
        // loop and stay valid.
        if (reload_called_for(status, Policy::Plain)) reloadmap_gmap_no_tilesets();
    }
}

}  // namespace zyr
