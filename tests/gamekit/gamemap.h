// One map of a built game: what it is made of, and the lumps that it becomes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/direction.h"
#include "gamedata/doors.h"
#include "gamedata/maprecord.h"
#include "gamedata/npcs.h"
#include "gamedata/tilemaps.h"
#include "gamekit/drawing.h"

namespace zyr {

// What one character of a map's drawing puts on its tile.
struct Terrain {
    int tile = 0;        // On layer 0.
    int decoration = 0;  // On layer 1, which is under the walkers.
    int roof = 0;        // On layer 2, which is over them.
    int walls = 0;       // PassBits.
    int foes = 0;        // Formation set + 1.
    int zone = 0;
    std::optional<int> npc;  // A definition.
    std::optional<int> door;
    bool start = false;
};

using TerrainLegend = std::map<char, Terrain>;

//     @  the start        . and blank  grass     :  path
//     #  wall             ~  water (walled, with vehicle bit A)
//     !  harm tile        ^  treetop, over the walkers
//     *  grass on which formation set 0 attacks
//     0-9  an NPC of that definition       A-J  doors 0 to 9
TerrainLegend default_terrain();

struct NpcPlacement {
    int definition = 0;
    XYPair tile;
    DirectionCode facing = DirectionCode::Down;
};

struct ZoneDrawing {
    int id = 1;
    Rows rows;  // Every character but '.' and ' ' is in the zone.
    std::string name;
    std::array<int, 3> extra{};
};

// The map is as large as its largest drawing, and at least `least_size`. What no drawing covers is open grass.
struct GameMap {
    static constexpr XYPair LeastLegalSize{16, 10};

    std::string name;
    XYPair least_size = LeastLegalSize;
    MapRecord record = default_record();

    Rows rows;
    TerrainLegend terrain;

    // All of these are added to what `rows` draws. The NPCs of `rows` take the first slots, in reading order.
    std::map<int, Drawing> layers;
    Drawing walls;
    Drawing foes;
    std::vector<ZoneDrawing> zones;
    std::vector<NpcPlacement> npcs;
    std::map<int, XYPair> doors;

    std::map<int, NPCType> npc_definitions;  // Those that are placed but not defined stand still and do nothing.
    std::vector<DoorLink> links;

    // Allows saving and the minimap, and keeps the music that is playing.
    static MapRecord default_record();
};

// An NPC that looks unlike the hero, stands still and does nothing.
NPCType default_npc();

// The first tile whose terrain is the start.
std::optional<XYPair> find_start(const GameMap& map);

// Writes the map into the game in the working folder.
void write_map(const GameMap& map, int id);

}  // namespace zyr
