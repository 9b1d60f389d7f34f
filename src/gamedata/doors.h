// Doors, which are places on a map (".dox"), and the links that lead from one to another (each map's "d" lump).
#pragma once

#include <array>
#include <string>

#include "foundation/geometry.h"

namespace zyr {

constexpr int DoorsPerMap = 100;
constexpr int DoorLinksPerMap = 200;

struct Door {
    int x = 0;     // Tile column.
    int y = 0;     // Tile row + 1.
    int bits = 0;  // Bit 0: the door exists.

    friend bool operator==(const Door&, const Door&) = default;
    static constexpr Door at(XYPair tile) { return {tile.x, tile.y + 1, 1}; }
    constexpr bool exists() const { return (bits & 1) != 0; }
    constexpr XYPair tile() const { return {x, y - 1}; }
};

struct DoorLink {
    int source = 0;  // A door of this map; -1 is no link.
    int dest = 0;    // A door of dest_map.
    int dest_map = 0;
    int tag1 = 0;  // Two tag conditions that must hold; 0 always does.
    int tag2 = 0;

    friend bool operator==(const DoorLink&, const DoorLink&) = default;
};

using Doors = std::array<Door, DoorsPerMap>;
using DoorLinks = std::array<DoorLink, DoorLinksPerMap>;

// Leaves `doors` unchanged when the file cannot be read.
void deserdoors(const std::string& file, Doors& doors, int map);
void serdoors(const std::string& file, const Doors& doors, int map);
void cleandoors(Doors& doors);

// False, logged and with `links` unchanged, when the file cannot be read. It always skips a header.
bool deserdoorlinks(const std::string& file, DoorLinks& links);
void serdoorlinks(const std::string& file, const DoorLinks& links, bool with_header = true);
void cleandoorlinks(DoorLinks& links);

}  // namespace zyr
