// Zones: numbered sets of a map's tiles that scripts can test and change. A tile can be in up to 15 of them.
// Outside the map a query finds nothing and a change does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace zyr {

constexpr int MaxZonesPerTile = 15;
constexpr int MaxZoneId = 0xFFFF;

struct ZoneInfo {
    int id = 0;
    std::string name;
    bool hidden = false;  // Not stored in the lump.
    int numtiles = 0;
    std::array<int, 3> extra{};
};

// Zone ids, with 0 for a free slot.
using ZoneIdList = std::array<std::uint16_t, MaxZonesPerTile>;

// The id list of a tile for which its segment's list had no room.
struct ZoneHashedSegment {
    ZoneIdList idmap{};
};

// Each segment of 4 x 4 tiles shares one id list, and each tile has one word: bits 0 to 14 say which of the list's
// zones it is in, and bit 15 that it has a list of its own instead.
struct ZoneMap {
    std::vector<ZoneInfo> zones;  // In the order in which they were first met.
    int wide = 0;
    int high = 0;
    int wide_segments = 0;
    int high_segments = 0;
    std::vector<std::uint16_t> bitmap;
    std::vector<ZoneIdList> zoneidmap;
    std::unordered_map<std::uint32_t, ZoneHashedSegment> extraid_hash;  // By x << 16 | y.

    int numzones() const { return static_cast<int>(zones.size()); }
    bool contains(int x, int y) const { return x >= 0 && x < wide && y >= 0 && y < high; }
};

// Makes it a map of that size without zones.
void cleanzonemap(ZoneMap& zonemap, int wide, int high);
void deletezonemap(ZoneMap& zonemap);

// In slot order, which scripts can see.
std::vector<int> getzonesattile(const ZoneMap& zonemap, int x, int y);
bool checkzoneattile(const ZoneMap& zonemap, int id, int x, int y);

// Adds the zone if it is new. The reference lasts only until another zone is added.
ZoneInfo& getzoneinfo(ZoneMap& zonemap, int id);

// True when the tile is in the zone afterwards.
bool setzonetile(ZoneMap& zonemap, int id, int x, int y);
void unsetzonetile(ZoneMap& zonemap, int id, int x, int y);

// Appends a blank zone info.
ZoneInfo& zonemapaddzoneinfo(ZoneMap& zonemap);

}  // namespace zyr
