/*
 * Turns a zone map into a tree of nodes and back. The tree holds the size, the list of zone
 * records and, for each row, the zones found there with their tiles as run lengths, outside and
 * inside by turns. savezonemap can cut out an area, whose rows and columns are then numbered from
 * its own corner. loadzonemap checks the size before it clears the map, then reads the zone list
 * and after it the rows. The encoding in append_run and encode_spans must stay matched to
 * load_spans.
 */
#include "gamedata/zonefile.h"

#include <algorithm>

#include "foundation/debuglog.h"
#include "foundation/reloadfile.h"
#include "foundation/util.h"
#include "gamedata/scriptextras.h"
#include "gamedata/tilemaps.h"

namespace zyr {
namespace {

constexpr int LongestRun = 255;

// A byte holds at most 255, so a longer run is split by empty runs of the other kind, which keep
// the turns in order: 600 becomes 255, 0, 255, 0, 90.
void append_run(std::string& spans, int length) {
    for (; length > LongestRun; length -= LongestRun) spans += {static_cast<char>(LongestRun), '\0'};
    spans += static_cast<char>(length);
}

// The runs of row `y` from `left`, which may lie outside the map, up to `end`.
std::string encode_spans(const ZoneMap& zonemap, int id, int y, int left, int end) {
    std::string spans;
    int run_start = left;
    // The first run is an outside one, and is 0 long when the zone starts at `left`. Tiles 3 to 5
    // in a row of 10 give 3, 3, 4.
    bool inside = false;
    for (int x = large(left, 0); x < end; ++x) {
        if (checkzoneattile(zonemap, id, x, y) == inside) continue;
        append_run(spans, x - run_start);
        run_start = x;
        inside = !inside;
    }
    append_run(spans, end - run_start);
    return spans;
}

void save_row(const ZoneMap& zonemap, reload::Node* row, int y, int left, int end) {
    std::vector<int> done;
    for (int x = large(left, 0); x < end; ++x) {
        for (const int id : getzonesattile(zonemap, x, y)) {
            // encode_spans covers the whole row at once, so a zone already met further left needs
            // no second node.
            if (std::find(done.begin(), done.end(), id) != done.end()) continue;
            done.push_back(id);
            reload::Node* zone = reload::appendchildnode(row, "zone", id);
            reload::appendchildnode(zone, "spans", encode_spans(zonemap, id, y, left, end));
        }
    }
}

void save_zone_infos(const ZoneMap& zonemap, reload::Node* zones) {
    for (const ZoneInfo& info : zonemap.zones) {
        reload::Node* zone = reload::appendchildnode(zones, "zone", info.id);
        if (info.numtiles == 0) reload::markprovisional(zone);
        if (!info.name.empty()) reload::appendchildnode(zone, "name", info.name);
        save_script_extras(zone, info.extra);
    }
}

bool is_believable_size(std::int64_t wide, std::int64_t high, XYPair map_size) {
    if (small(wide, high) <= 0 || large(wide, high) > MaxMapSide) return false;
    // 2000 x 1000 is over the limit of 1048576, so it passes only if the map itself covers at
    // least 2000000 tiles.
    return wide * high <= large(MaxUnprovenTiles, map_size.x * map_size.y);
}

// False when the list is too damaged for the tiles to be worth reading.
bool load_zone_infos(ZoneMap& zonemap, reload::Node* zones, const std::string& file) {
    const std::string bad_extra = fmt::format("LoadZoneMap: {} - unprocessed extra num", file);
    for (reload::Node* zone : reload::children_of(zones, "zone")) {
        const std::int64_t id = reload::getinteger(zone);
        if (id < 1 || id > MaxZoneId) {
            debug("LoadZoneMap: {} - bad zone id", file);
            // An id below 1 gives up the rest of the list and the tiles, while one that is too
            // high loses only its own record.
            if (id < 1) return false;
            continue;
        }
        ZoneInfo& info = zonemapaddzoneinfo(zonemap);
        info.id = static_cast<int>(id);
        info.name = reload::getchildnodestr(zone, "name");
        info.extra = load_script_extras(zone, bad_extra);
    }
    return true;
}

void load_spans(ZoneMap& zonemap, int id, int y, std::string_view spans) {
    int x = 0;
    for (std::size_t pair = 0; pair + 1 < spans.size(); pair += 2) {
        // The bytes 2, 255, 0, 45 set tiles 2 to 256, skip none, and go on with 257 to 301. A last
        // outside run has no partner and is not read, as it sets nothing.
        x += static_cast<unsigned char>(spans[pair]);
        for (const int end = x + static_cast<unsigned char>(spans[pair + 1]); x < end; ++x) {
            if (!zonemap.contains(x, y)) {
                debug("DeserializeZoneTiles: zone {} leaves the map at {} {}", id, x, y);
                return;
            }
            if (!setzonetile(zonemap, id, x, y)) debug("DeserializeZoneTiles: Too much overlapping at {} {}", x, y);
        }
    }
}

void load_row(ZoneMap& zonemap, reload::Node* row) {
    const std::int64_t y = reload::getinteger(row);
    if (y < 0 || y >= zonemap.high) {
        debug("DeserializeZoneTiles: row {} is outside the map", y);
        return;
    }
    for (reload::Node* zone : reload::children_of(row, "zone")) {
        const std::int64_t id = reload::getinteger(zone);
        if (id < 1 || id > MaxZoneId) {
            debug("DeserializeZoneTiles: bad zone id {}", id);
            continue;
        }
        load_spans(zonemap, static_cast<int>(id), static_cast<int>(y), reload::getchildnodestr(zone, "spans"));
    }
}

}  // namespace

void savezonemap(const ZoneMap& zonemap, const OwnName& file, std::optional<RectType> area) {
    const RectType saved = area.value_or(RectType{0, 0, zonemap.wide, zonemap.high});
    const reload::DocPtr doc = reload::createdocument("zonemap");
    if (!doc) return;
    reload::Node* root = reload::documentroot(*doc);
    // This is the size of the area as asked for, even where it reaches past the map, though the
    // rows are cut to the map.
    reload::appendchildnode(root, "w", saved.wide);
    reload::appendchildnode(root, "h", saved.high);
    save_zone_infos(zonemap, reload::appendchildnode(root, "zones"));
    serializezonetiles(zonemap, root, saved);
    reload::serializebin(file, *doc);
}

void loadzonemap(ZoneMap& zonemap, const std::string& file, XYPair map_size) {
    const reload::DocPtr doc = reload::loaddocument(file, reload::LoadOptions::OptNoDelay);
    if (!doc) return;
    reload::Node* root = reload::documentroot(*doc);
    if (reload::nodename(root) != "zonemap") {
        debug("{} does not appear to be a zonemap: root is named {}", file, reload::nodename(root));
        return;
    }
    const std::int64_t wide = reload::getchildnodeint(root, "w");
    const std::int64_t high = reload::getchildnodeint(root, "h");
    if (!is_believable_size(wide, high, map_size)) {
        debug("LoadZoneMap: {} - bad size {}*{}", file, wide, high);
        return;
    }
    reload::Node* zones = reload::getchildbyname(root, "zones");
    if (zones == nullptr) {
        debug("LoadZoneMap: 'zones' missing");
        return;
    }
    // From here on the old contents are gone, whereas the refusals above leave the map as it was.
    cleanzonemap(zonemap, static_cast<int>(wide), static_cast<int>(high));
    if (load_zone_infos(zonemap, zones, file)) deserializezonetiles(zonemap, root);
}

void serializezonetiles(const ZoneMap& zonemap, reload::Node* root, RectType area) {
    reload::Node* rows = reload::appendchildnode(root, "rows");
    const int end = small(area.x + area.wide, zonemap.wide);
    for (int y = large(area.y, 0); y < small(area.y + area.high, zonemap.high); ++y) {
        // In an area that starts at row 5, row 7 is saved as 2.
        save_row(zonemap, reload::appendchildnode(rows, "y", y - area.y), y, area.x, end);
    }
}

// The map must have its size already, as rows and tiles outside it are refused.
void deserializezonetiles(ZoneMap& zonemap, reload::Node* root) {
    reload::Node* rows = reload::getchildbyname(root, "rows");
    if (rows == nullptr) {
        debug("DeserializeZoneTiles: No 'rows' node!");
        return;
    }
    for (reload::Node* row : reload::children_of(rows, "y")) load_row(zonemap, row);
}

}  // namespace zyr
