#include "gamedata/zonemap.h"

#include <algorithm>
#include <bit>

#include "foundation/debuglog.h"
#include "foundation/util.h"
#include "gamedata/tilemaps.h"

namespace zyr {
namespace {

constexpr int SegmentSize = 4;
constexpr unsigned OwnListBit = 1U << MaxZonesPerTile;
constexpr unsigned SlotBits = OwnListBit - 1;

std::uint32_t tile_key(int x, int y) {
    return static_cast<std::uint32_t>(x) << 16U | static_cast<std::uint32_t>(y);
}

// These two take a ZoneMap, const or not, and a tile inside it.
auto& tile_word(auto& zonemap, int x, int y) {
    return zonemap.bitmap[x + y * zonemap.wide];
}

auto& id_list(auto& zonemap, int x, int y) {
    if ((tile_word(zonemap, x, y) & OwnListBit) != 0) return zonemap.extraid_hash.at(tile_key(x, y)).idmap;
    return zonemap.zoneidmap[x / SegmentSize + y / SegmentSize * zonemap.wide_segments];
}

// The bit of the first slot that holds `id`, or 0.
unsigned zonebitmaskfromidmap(const ZoneIdList& list, int id) {
    const auto* const slot = std::find(list.begin(), list.end(), id);
    return slot == list.end() ? 0 : 1U << (slot - list.begin());
}

void zoneinfobookkeeping(ZoneMap& zonemap, int id, int change) {
    getzoneinfo(zonemap, id).numtiles += change;
}

// Gives a tile a list of its own, with the zones that it is in at the slots they had.
void zonemapaddextrasegment(ZoneMap& zonemap, int x, int y) {
    const ZoneIdList& shared = id_list(zonemap, x, y);
    ZoneIdList& own = zonemap.extraid_hash[tile_key(x, y)].idmap;
    std::uint16_t& word = tile_word(zonemap, x, y);
    for (int slot = 0; slot < MaxZonesPerTile; ++slot) own[slot] = (word >> slot & 1) != 0 ? shared[slot] : 0;
    word |= OwnListBit;
}

// The bit of the slot that holds `id`, which is put in the lowest free one if need be; 0 when the list is full.
unsigned claim_slot(ZoneIdList& list, int id) {
    if (const unsigned held = zonebitmaskfromidmap(list, id)) return held;
    const unsigned free = zonebitmaskfromidmap(list, 0);
    if (free != 0) list[std::countr_zero(free)] = id;
    return free;
}

// Tiles with lists of their own are counted too. That can keep a slot taken for longer, which decides the order in
// which scripts see a tile's zones.
bool segment_uses_slot(const ZoneMap& zonemap, int x, int y, unsigned slot_bit) {
    const int left = x - x % SegmentSize;
    const int top = y - y % SegmentSize;
    for (int row = top; row < small(top + SegmentSize, zonemap.high); ++row) {
        for (int column = left; column < small(left + SegmentSize, zonemap.wide); ++column) {
            if ((tile_word(zonemap, column, row) & slot_bit) != 0) return true;
        }
    }
    return false;
}

}  // namespace

void cleanzonemap(ZoneMap& zonemap, int wide, int high) {
    deletezonemap(zonemap);
    zonemap.wide = bound(wide, 0, MaxMapSide);
    zonemap.high = bound(high, 0, MaxMapSide);
    zonemap.wide_segments = (zonemap.wide + SegmentSize - 1) / SegmentSize;
    zonemap.high_segments = (zonemap.high + SegmentSize - 1) / SegmentSize;
    zonemap.bitmap.resize(zonemap.wide * zonemap.high);
    zonemap.zoneidmap.resize(zonemap.wide_segments * zonemap.high_segments);
}

void deletezonemap(ZoneMap& zonemap) {
    zonemap = {};
}

std::vector<int> getzonesattile(const ZoneMap& zonemap, int x, int y) {
    if (!zonemap.contains(x, y)) return {};
    const ZoneIdList& list = id_list(zonemap, x, y);
    std::vector<int> ids;
    for (unsigned slots = tile_word(zonemap, x, y) & SlotBits; slots != 0; slots &= slots - 1) {
        ids.push_back(list[std::countr_zero(slots)]);
    }
    return ids;
}

bool checkzoneattile(const ZoneMap& zonemap, int id, int x, int y) {
    return zonemap.contains(x, y) && (tile_word(zonemap, x, y) & zonebitmaskfromidmap(id_list(zonemap, x, y), id)) != 0;
}

ZoneInfo& getzoneinfo(ZoneMap& zonemap, int id) {
    for (ZoneInfo& zone : zonemap.zones) {
        if (zone.id == id) return zone;
    }
    ZoneInfo& zone = zonemapaddzoneinfo(zonemap);
    zone.id = id;
    return zone;
}

bool setzonetile(ZoneMap& zonemap, int id, int x, int y) {
    if (!zonemap.contains(x, y)) return false;
    if (!in_bound(id, 1, MaxZoneId)) {
        debug("SetZoneTile: bad zone id {}", id);
        return false;
    }
    if (checkzoneattile(zonemap, id, x, y)) return true;
    if ((tile_word(zonemap, x, y) & SlotBits) == SlotBits) {
        debug("SetZoneTile: tile too full");
        return false;
    }
    zoneinfobookkeeping(zonemap, id, 1);
    unsigned slot_bit = claim_slot(id_list(zonemap, x, y), id);
    if (slot_bit == 0) {
        zonemapaddextrasegment(zonemap, x, y);
        slot_bit = claim_slot(id_list(zonemap, x, y), id);
    }
    tile_word(zonemap, x, y) |= slot_bit;
    return true;
}

void unsetzonetile(ZoneMap& zonemap, int id, int x, int y) {
    if (!checkzoneattile(zonemap, id, x, y)) return;
    zoneinfobookkeeping(zonemap, id, -1);
    ZoneIdList& list = id_list(zonemap, x, y);
    std::uint16_t& word = tile_word(zonemap, x, y);
    const unsigned slot_bit = zonebitmaskfromidmap(list, id);
    word &= ~slot_bit;
    if ((word & OwnListBit) != 0 || !segment_uses_slot(zonemap, x, y, slot_bit)) list[std::countr_zero(slot_bit)] = 0;
}

ZoneInfo& zonemapaddzoneinfo(ZoneMap& zonemap) {
    return zonemap.zones.emplace_back();
}

}  // namespace zyr
