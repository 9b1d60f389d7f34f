// The NPCs placed on a map: in the map's "l" lump, in old saved games, and as the "npcs" tree of map-state files and
// current saved games.
#pragma once

#include <array>
#include <span>
#include <string>

#include "foundation/file.h"
#include "foundation/geometry.h"
#include "foundation/reload.h"
#include "gamedata/direction.h"

namespace zyr {

struct Slice;

constexpr int NPCSlotCount = 300;

struct NPCInst {
    Slice* sl = nullptr;  // Its walkabout, which the world owns.
    int x = 0;            // In pixels.
    int y = 0;
    int id = 0;   // Definition + 1, negated while its tags hide it; 0 is an empty slot.
    int xgo = 0;  // Pixels left to walk, positive towards the left and the top.
    int ygo = 0;
    DirectionCode dir{};
    int frame = 0;
    std::array<int, 3> extra{};  // For scripts.

    bool ignore_walls = false;
    bool not_obstruction = false;
    bool suspend_use = false;
    bool suspend_ai = false;

    XYPair pos() const { return {x, y}; }
    bool visible() const { return id > 0; }
    bool walking() const { return xgo != 0 || ygo != 0; }
    int definition() const { return (id < 0 ? -id : id) - 1; }  // -1 for an empty slot.
};

using NPCInstances = std::array<NPCInst, NPCSlotCount>;

// Empties the slot but keeps its slice and its four switches, so a switch set by a script outlasts a change of map.
void cleannpcinst(NPCInst& npc);
// The first `count` slots, or all of them for -1.
void cleannpcl(std::span<NPCInst> npcs, int count = -1);

// A missing lump leaves every slot empty.
void loadnpcl(const std::string& file, std::span<NPCInst> npcs);

// Reads `count` NPCs of an old saved game from word `position` on, and advances it. `offset` is in pixels.
void desernpcl(std::span<NPCInst> npcs, int& position, std::span<const int> buffer, int count, XYPair offset = {});

// A hidden NPC is saved like any other, and so is visible when loaded.
void save_npc_locations(const OwnName& file, std::span<const NPCInst> npcs);
void save_npc_locations(reload::Node* npcs_node, std::span<const NPCInst> npcs);

// A file that cannot be loaded leaves `npcs` unchanged.
void load_npc_locations(const std::string& file, std::span<NPCInst> npcs);
void load_npc_locations(reload::Node* npcs_node, std::span<NPCInst> npcs);

// One "npc" node, whose position is relative to the tile `map_offset`.
void save_npc_loc(reload::Node* parent, int index, const NPCInst& npc, XYPair map_offset = {});
void load_npc_loc(reload::Node* node, NPCInst& npc, XYPair map_offset = {});

}  // namespace zyr
