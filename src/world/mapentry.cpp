/*
 * Carries the party from one map to another and back from battles. A door resolves to a link, the
 * link names the new map and the door to arrive at, and prepare_map then saves the old map, loads
 * the new one, places the party and starts a script. The caller sets gam.map.id beforehand, while
 * gam.map.lastmap still names the map whose data is in memory. gam.map.same holds for one entry
 * and decides whether a vehicle comes along.
 */
#include "world/mapentry.h"

#include <algorithm>

#include "battle/battle.h"
#include "foundation/debuglog.h"
#include "foundation/globals.h"
#include "foundation/random.h"
#include "foundation/rounding.h"
#include "foundation/util.h"
#include "gamedata/names.h"
#include "gamedata/tagstore.h"
#include "graphics/palette.h"
#include "scripts/runscript.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/requests.h"
#include "state/sounds.h"
#include "world/camera.h"
#include "world/heroes.h"
#include "world/mapload.h"
#include "world/mapslices.h"
#include "world/mapstate.h"
#include "world/textbox.h"
#include "world/vehicles.h"

namespace zyr {
namespace {

using state::gam;
using state::gmap;

constexpr int NpcData = MapDataMask::NpcDefinitions | MapDataMask::NpcLocations;
constexpr int TileData = MapDataMask::Tiles | MapDataMask::Walls | MapDataMask::Zones;

StateSaving saving_of(GMap word) {
    return static_cast<StateSaving>(gmap[word]);
}

bool map_exists(int map) {
    return in_bound(map, 0, state::gen[Gen::MaxMap]);
}

void remember_last_map() {
    if (gam.map.lastmap < 0) return;
    // gmap must still be that of the map being left, so this runs before the new record is loaded.
    // After a battle the map saved here is the one that is loaded again.
    if (saving_of(GMap::NpcStateSaving) == StateSaving::Remember)
        savemapstate(gam.map.lastmap, NpcData, MapStatePrefix);
    if (saving_of(GMap::TileStateSaving) == StateSaving::Remember) {
        savemapstate(gam.map.lastmap, TileData, MapStatePrefix);
    }
}

void start_map_music(Arrival arrival) {
    constexpr int KeepMusic = -1;
    if (suspended(Suspend::AmbientMusic)) return;
    const int music = gmap[GMap::Music];
    // A 1 plays song 0, and a 0 hands on -1 for no song. A negative number leaves the music alone,
    // except that KeepMusic takes up the remembered song after a battle.
    if (music >= 0) play_or_stop_song(music - 1);
    if (music == KeepMusic && arrival == Arrival::AfterBattle) play_or_stop_song(gam.remembermusic);
}

void load_tiles() {
    // Whatever sorts below Ignore reads the saved state, though Remember alone writes it on
    // leaving, so the order of the StateSaving values matters.
    if (saving_of(GMap::TileStateSaving) < StateSaving::Ignore) {
        loadmapstate(gam.map.id, TileData, MapStatePrefix);
    } else {
        loadmaplumps(gam.map.id, TileData);
    }
    loadmap_foemap(gam.map.id);
}

// The definitions come first, so that the NPCs are shown or hidden by their own.
void load_npcs() {
    if (saving_of(GMap::NpcStateSaving) < StateSaving::Ignore) {
        loadmapstate_npcd(gam.map.id, MapStatePrefix);
        loadmapstate_npcl(gam.map.id, MapStatePrefix);
    } else {
        loadmap_npcd(gam.map.id);
        loadmap_npcl(gam.map.id);
    }
}

void place_party(Arrival arrival) {
    if (arrival != Arrival::AfterBattle && !gam.map.same) forcedismount();
    if (arrival == Arrival::Walking) gather_trail_on_leader();
    if (arrival == Arrival::AfterLoad) {
        interpolatecat();
        state::xgo[0] = state::ygo[0] = 0;
        state::herospeed[0] = DefaultHeroSpeed;
    }
    // Comes last because the branches above put the trail on the ground or reset the speed. A
    // party that rides through a door to the same map gets its height and speed back here.
    if (state::vstate.active && gam.map.same) {
        for (int rank = 0; rank < ActivePartySlots; ++rank)
            state::catz[trail_entry(rank)] = state::vstate.dat.elevation;
        state::herospeed[0] = speed_in_pixels(state::vstate.dat.speed);
    }
}

void start_map_script(Arrival arrival) {
    if (arrival == Arrival::AfterBattle) {
        const int script = gmap[GMap::AfterBattleScript];
        if (script > 0) start_script(script, triggers::AfterBattle, {gam.wonbattle ? 1 : 0});
    } else if (gmap[GMap::AutorunScript] > 0) {
        start_script(gmap[GMap::AutorunScript], triggers::MapEntry, {gmap[GMap::AutorunArgument]});
    }
}

}  // namespace

void prepare_map(Arrival arrival) {
    if (!map_exists(gam.map.id)) {
        debug("prepare_map: there is no map {}; entering map 0", gam.map.id);
        gam.map.id = 0;
    }
    remember_last_map();
    if (running_as_slave) make_map_backups();
    gam.map.lastmap = gam.map.id;

    // The record goes first: the music, the saving rules, the time for the name and the scripts
    // are read from gmap further down.
    loadmapstate_gmap(gam.map.id, MapStatePrefix);
    start_map_music(arrival);
    gam.map.name = getmapname(gam.map.id);
    load_tiles();
    if (arrival != Arrival::AfterBattle) {
        recreate_map_slices();
        gam.map.showname = gmap[GMap::ShowNameTicks];
        load_npcs();
    }
    loaddoor(gam.map.id);

    place_party(arrival);
    state::txt.sayer = NoSayer;
    start_map_script(arrival);
    gam.map.same = false;
}

void opendoor(int dforce) {
    const Doors& doors = gam.map.door;
    if (dforce != 0) {
        if (has_index(doors, dforce - 1) && doors[dforce - 1].exists()) thrudoor(dforce - 1);
        return;
    }
    if (state::vstate.active && !state::vstate.dat.enable_door_use) return;
    const auto* door =
        std::ranges::find_if(doors, [](Door each) { return each.exists() && each.tile() == leader_tile(); });
    if (door != doors.end()) thrudoor(static_cast<int>(door - doors.begin()));
}

void use_door_now(int door_id) {
    // door_id has to be 0 or more, for -1 would become 0 and ask for the door under the leader.
    opendoor(door_id + 1);
    count_down_to_random_battle();
    setmapxy();
}

void thrudoor(int door_id) {
    gam.map.same = false;
    DoorLinks& links = gam.map.doorlinks;
    if (!deserdoorlinks(maplumpname(gam.map.id, MapLump::DoorLinks), links)) return;
    const auto* link = std::ranges::find_if(links, [&](const DoorLink& each) {
        return each.source == door_id && istag(each.tag1, true) && istag(each.tag2, true);
    });
    if (link == links.end()) return;
    if (!map_exists(link->dest_map) || !has_index(gam.map.door, link->dest)) {
        debug("thrudoor: door {} leads to door {} of map {}, which does not exist", door_id, link->dest,
              link->dest_map);
        return;
    }

    // Worked out before the next line overwrites the id. prepare_map uses it to decide on
    // dismounting.
    gam.map.same = link->dest_map == gam.map.id;
    gam.map.id = link->dest_map;
    deserdoors(game + ".dox", gam.map.door, gam.map.id);
    set_trail_pos(0, gam.map.door[link->dest].tile() * TileSize);
    fadeout(0, 0, 0);
    state::needf = 2;
    prepare_map();
    restart_random_battle_countdown();
}

void fight_and_return(int formation) {
    state::fatal = false;
    // Has to be stored before prepare_map, which hands it to the script that follows a battle.
    gam.wonbattle = battle(formation);
    prepare_map(Arrival::AfterBattle);
}

namespace {

int foenext = 0;  // One cursor goes round all the sets for the whole run.

}  // namespace

int random_formation(int set) {
    const FormationSet::Formations formations = load_formation_set(set).formations;
    // An empty set must leave here, for the loop below looks for a filled place and would not end
    // without one.
    if (formations == FormationSet::no_formations()) return NoFormation;

    const double fraction = random_fraction();
    // Counts down to 0 inclusive, so the cursor moves on at least once. With places 0 and 2
    // filled, the cursor at 0 and skips at 1, it stops at 2 and then at 0.
    for (int skips = floor_to_int(fraction * range(19, 27)); skips >= 0; --skips) {
        do {
            foenext = (foenext + 1) % FormationSetSize;
        } while (formations[foenext] == NoFormation);
    }
    return formations[foenext];
}

void reset_random_formation_cursor() {
    foenext = 0;
}

}  // namespace zyr
