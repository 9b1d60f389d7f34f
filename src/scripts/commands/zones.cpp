// Commands for the zones of the current map, and for the size of any map.

#include <fmt/core.h>

#include "gamedata/general.h"
#include "gamedata/lumpnames.h"
#include "gamedata/tilemaps.h"
#include "scripts/commands/library.h"
#include "scripts/scriptchecks.h"
#include "state/currentmap.h"
#include "state/gamestate.h"
#include "state/lumpreloading.h"
#include "state/scriptvalues.h"

namespace zyr {
namespace {

using state::zmap;

// Scripts test, write and list the zones on a tile, and read or change what is kept for a zone as
// a whole, all in the current map's zmap. Zone and tile are checked before zmap is touched, and a
// failed check leaves the result alone. A command that changes zmap also marks the zone map as
// dirty in state::lump_reloading. The map size commands stand apart and work for other maps too.
void tile_is_in_zone(Args args) {
    const XYPair tile{args[1], args[2]};
    if (valid_zone(args[0]) && valid_tile_pos(tile)) state::scriptret = checkzoneattile(zmap, args[0], tile.x, tile.y);
}

// The result is 1 when it fails.
void write_zone(Args args) {
    const int zone = args[0];
    const XYPair tile{args[1], args[2]};
    if (!valid_zone(zone) || !valid_tile_pos(tile)) return;
    // Set before the attempt, so the map counts as changed even if the write below fails.
    state::lump_reloading.zonemap.dirty = true;
    // Any value but 0 adds the tile to the zone.
    if (args[3] == 0) {
        unsetzonetile(zmap, zone, tile.x, tile.y);
    } else if (!setzonetile(zmap, zone, tile.x, tile.y)) {
        scripterr(fmt::format("writezone: the maximum number of zones, {}, already overlap at {},{}; attempt to add "
                              "another failed",
                              MaxZonesPerTile, tile.x, tile.y),
                  ErrorLevel::Warning);
        state::scriptret = 1;
    }
}

void zone_at_spot(Args args) {
    constexpr int CountZones = -1;
    if (!valid_tile_pos({args[0], args[1]})) return;
    const std::vector<int> zones = getzonesattile(zmap, args[0], args[1]);
    const int index = args[2];
    // With zones 3 and 7 on the tile, index 1 gives 7 and -1 gives the count, 2. Index 5 leaves
    // the result alone without an error, while -2 is reported.
    if (has_index(zones, index)) {
        state::scriptret = zones[index];
    } else if (index == CountZones) {
        state::scriptret = static_cast<int>(zones.size());
    } else if (index < 0) {
        scripterr(fmt::format("zone at spot: bad 'count' argument {}", index), ErrorLevel::BadOperation);
    }
}

void zone_tile_count(Args args) {
    if (valid_zone(args[0])) state::scriptret = getzoneinfo(zmap, args[0]).numtiles;
}

void zone_name(Args args) {
    // The string's number comes first and the zone second, unlike in the other zone commands.
    if (valid_plotstr(args[0]) && valid_zone(args[1])) state::plotstr[args[0]].s = getzoneinfo(zmap, args[1]).name;
}

int* valid_zone_extra(int zone, int index) {
    // Derived from the array's type, so the range follows if the array grows: three elements would
    // give a last index of 2.
    constexpr int LastExtra = std::tuple_size_v<decltype(ZoneInfo::extra)> - 1;
    if (!valid_zone(zone) || !bound_arg(index, 0, LastExtra, "extra data number", ErrorLevel::BadOperation)) {
        return nullptr;
    }
    // The pointer leads into the zone's own record, so set_zone_extra changes it in place.
    return &getzoneinfo(zmap, zone).extra[index];
}

void get_zone_extra(Args args) {
    if (const int* extra = valid_zone_extra(args[0], args[1])) state::scriptret = *extra;
}

void set_zone_extra(Args args) {
    int* extra = valid_zone_extra(args[0], args[1]);
    if (!extra) return;
    *extra = args[2];
    // Marked only once a value has been written; a refused argument returns earlier.
    state::lump_reloading.zonemap.dirty = true;
}

// A bad map number gives a size of 0 by 0, so the script gets 0 as its answer.
XYPair stored_map_size(int map) {
    if (!bound_arg(map, 0, state::gen[Gen::MaxMap], "map number", ErrorLevel::BadOperation)) return {};
    TileMapInfo info;
    gettilemapinfo(maplumpname(map, MapLump::Tiles), info);
    return {info.wide, info.high};
}

template <int XYPair::*Axis>
void get_map_size(Args args) {
    constexpr int ThisMap = -1;
    const int map = args.value_or(0, ThisMap);
    // The current map, named by -1, by its id or by no argument, is answered from memory. Only
    // other maps need their tile lump read.
    const XYPair size = map == ThisMap || map == state::gam.map.id ? state::mapsizetiles : stored_map_size(map);
    state::scriptret = size.*Axis;
}

constexpr Command ZoneCommands[] = {
    {CommandId::TileIsInZone, tile_is_in_zone},
    {CommandId::WriteZone, write_zone},
    {CommandId::ZoneAtSpot, zone_at_spot},
    {CommandId::ZoneTileCount, zone_tile_count},
    {CommandId::ZoneName, zone_name},
    {CommandId::GetZoneExtra, get_zone_extra},
    {CommandId::SetZoneExtra, set_zone_extra},

    {CommandId::MapWidth, get_map_size<&XYPair::x>},
    {CommandId::MapHeight, get_map_size<&XYPair::y>},
};

}  // namespace

// Callers get a view of the static table, not a copy.
std::span<const Command> zone_commands() {
    return ZoneCommands;
}

}  // namespace zyr
