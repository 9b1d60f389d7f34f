/*
 * Resolves a map's rows through its terrain legend into one list of cells, in reading order, and
 * writes the game's map lumps from that list. The map's own layers, walls, foes, zones and doors
 * are applied after what the cells give, and its listed NPCs are appended to the drawn ones. One
 * writer object holds the size and the cells, so all the lumps agree on them. Looking for the
 * start resolves the same cells but writes nothing.
 */
#include "gamekit/gamemap.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/globals.h"
#include "foundation/records.h"
#include "gamedata/lumpnames.h"
#include "gamedata/npclocations.h"
#include "gamedata/wordbuffer.h"
#include "gamedata/zonefile.h"
#include "gamedata/zonemap.h"
#include "gamekit/defaultart.h"

namespace zyr {
namespace {

struct Cell {
    XYPair tile;
    Terrain terrain;
};

// In reading order.
std::vector<Cell> cells_of(const GameMap& map) {
    std::vector<Cell> cells;
    for (int y = 0; y < std::ssize(map.rows); ++y) {
        for (int x = 0; x < std::ssize(map.rows[y]); ++x) {
            // Every character needs an entry in the legend, even a blank, and one without an entry
            // throws. A new GameMap has an empty legend, so it must be given one before it has
            // rows.
            const auto terrain = map.terrain.find(map.rows[y][x]);
            if (terrain == map.terrain.end()) {
                throw std::invalid_argument("'" + map.rows[y].substr(x, 1) + "' is no terrain");
            }
            cells.push_back({{x, y}, terrain->second});
        }
    }
    return cells;
}

// Each axis takes its own largest value: a least size of 16 by 10 with rows 20 wide and 5 high
// gives 20 by 10. Listed NPCs and doors do not make the map larger.
XYPair size_of(const GameMap& map) {
    XYPair size = map.least_size;
    const auto cover = [&](XYPair other) { size = {std::max(size.x, other.x), std::max(size.y, other.y)}; };
    // Plain size_of would first find the function being defined here, which takes a map, so the
    // one for rows is named with its namespace.
    for (const XYPair other : {zyr::size_of(map.rows), map.walls.size(), map.foes.size()}) cover(other);
    for (const auto& layer : map.layers) cover(layer.second.size());
    for (const ZoneDrawing& zone : map.zones) cover(zyr::size_of(zone.rows));
    return size;
}

// Keeps a reference to the map, which must outlive the writer.
class MapWriter {
public:
    // The cells are resolved here, so an unknown character throws before any lump of this map is
    // written.
    MapWriter(const GameMap& map, int id) : map_(map), id_(id), size_(size_of(map)), cells_(cells_of(map)) {}

    void write_tiles() const {
        constexpr std::array DrawnLayers = {&Terrain::tile, &Terrain::decoration, &Terrain::roof};
        // Layer 0 is there from the start, so even a map that draws nothing gets a layer, and
        // `rbegin` below has something to point at.
        std::map<int, Drawing> layers = {{0, Drawing(size_)}};
        const auto add = [&](int layer, const Drawing& tiles) {
            // Makes the layer at its first use and keeps it after that, so later drawings go onto
            // what is already there.
            layers.try_emplace(layer, size_).first->second.draw(tiles, {0, 0});
        };
        for (int layer = 0; layer < std::ssize(DrawnLayers); ++layer) {
            // The position in DrawnLayers is the layer number. A field that is 0 in every cell
            // adds no layer.
            const auto used = [&](const Cell& cell) { return cell.terrain.*DrawnLayers[layer] != 0; };
            if (std::ranges::any_of(cells_, used)) add(layer, drawn(DrawnLayers[layer]));
        }
        for (const auto& [layer, tiles] : map_.layers) add(layer, tiles);

        std::vector<TileMap> tilemaps;
        // Layers are written without gaps: if only 0 and 2 are in use, the indexing makes an empty
        // layer 1. It inserts only below the highest key, so the bound of the loop stays the same.
        for (int layer = 0; layer <= layers.rbegin()->first; ++layer) tilemaps.push_back(to_tilemap(layers[layer]));
        savetilemaps(tilemaps, lump(MapLump::Tiles));
    }

    void write_walls_and_foes() const {
        savetilemap(to_tilemap(drawn(&Terrain::walls).draw(map_.walls, {0, 0})), lump(MapLump::Walls));
        savetilemap(to_tilemap(drawn(&Terrain::foes).draw(map_.foes, {0, 0})), lump(MapLump::Foes));
    }

    void write_zones() const {
        ZoneMap zones;
        cleanzonemap(zones, size_.x, size_.y);
        for (const Cell& cell : cells_) {
            if (cell.terrain.zone != 0) setzonetile(zones, cell.terrain.zone, cell.tile.x, cell.tile.y);
        }
        // A drawing may have the id of a zone from the legend, since both go into the same zone
        // map.
        for (const ZoneDrawing& zone : map_.zones) add_zone(zones, zone);
        savezonemap(zones, OwnName(lump(MapLump::Zones)));
    }

    void write_npcs() const {
        std::vector<NpcPlacement> placements;
        for (const Cell& cell : cells_) {
            if (cell.terrain.npc) placements.push_back({*cell.terrain.npc, cell.tile});
        }
        // The index in this list is the NPC's slot: after three NPCs drawn in the rows, the first
        // listed one takes slot 3.
        placements.insert(placements.end(), map_.npcs.begin(), map_.npcs.end());
        write_npc_locations(placements);

        // Covers both the defined and the placed: with only definition 1 given and an NPC of
        // definition 3 placed, records 0 to 3 are written, and 0, 2 and 3 are the default. A map
        // without NPCs still gets record 0.
        int last = map_.npc_definitions.empty() ? 0 : map_.npc_definitions.rbegin()->first;
        for (const NpcPlacement& placement : placements) last = std::max(last, placement.definition);
        std::vector<NPCType> definitions(last + 1, default_npc());
        for (const auto& [id, definition] : map_.npc_definitions) definitions[id] = definition;
        savenpcd(lump(MapLump::NpcDefinitions), definitions);
    }

    void write_doors() const {
        Doors doors{};
        for (const Cell& cell : cells_) {
            if (cell.terrain.door) doors.at(*cell.terrain.door) = Door::at(cell.tile);
        }
        // Runs after the cells, so a listed door replaces a drawn one with the same number.
        for (const auto& [id, tile] : map_.doors) doors.at(id) = Door::at(tile);
        serdoors(game + ".dox", doors, id_);

        DoorLinks links;
        cleandoorlinks(links);
        for (std::size_t link = 0; link < map_.links.size(); ++link) links.at(link) = map_.links[link];
        serdoorlinks(lump(MapLump::DoorLinks), links);
    }

    void write_record_and_name() const {
        constexpr int NameRecordWords = 40;
        save_map_record(map_.record, id_);
        std::array<int, NameRecordWords> name{};
        // The text is preceded by its length as one character: "Town" is stored as 4 and then its
        // letters.
        str2array(static_cast<char>(map_.name.size()) + map_.name, name, 0);
        storerecord(name, game + ".mn", NameRecordWords, id_);
    }

private:
    std::string lump(MapLump which) const { return maplumpname(id_, which); }

    Drawing drawn(int Terrain::*field) const {
        Drawing drawing(size_);
        for (const Cell& cell : cells_) drawing.set(cell.tile, cell.terrain.*field);
        return drawing;
    }

    TileMap to_tilemap(const Drawing& drawing) const {
        TileMap tilemap{.wide = size_.x, .high = size_.y};
        for (int y = 0; y < size_.y; ++y) {
            // A tile is stored as one byte, so values have to stay below 256; 256 itself would
            // become 0.
            for (int x = 0; x < size_.x; ++x) tilemap.data.push_back(static_cast<std::uint8_t>(drawing.at({x, y})));
        }
        return tilemap;
    }

    static void add_zone(ZoneMap& zones, const ZoneDrawing& zone) {
        ZoneInfo& info = getzoneinfo(zones, zone.id);
        info.name = zone.name;
        info.extra = zone.extra;
        for (int y = 0; y < std::ssize(zone.rows); ++y) {
            for (int x = 0; x < std::ssize(zone.rows[y]); ++x) {
                if (zone.rows[y][x] != '.' && zone.rows[y][x] != ' ') setzonetile(zones, zone.id, x, y);
            }
        }
    }

    // The lump is five arrays with a word for each slot: column, row + 1, definition + 1, direction and frame.
    void write_npc_locations(const std::vector<NpcPlacement>& placements) const {
        std::array<std::array<int, NPCSlotCount>, 5> arrays{};
        auto& [columns, rows, definitions, directions, frames] = arrays;
        for (std::size_t slot = 0; slot < placements.size(); ++slot) {
            // The checked access throws when there are more placements than slots, so the plain
            // indexing below stays in range.
            columns.at(slot) = placements[slot].tile.x;
            rows[slot] = placements[slot].tile.y + 1;
            // An unused slot is all zeros, so definition 0 is stored as 1 to differ from it.
            definitions[slot] = placements[slot].definition + 1;
            directions[slot] = to_int(placements[slot].facing);
        }
        std::vector<int> words;
        for (const auto& array : arrays) words.insert(words.end(), array.begin(), array.end());
        xbsave(lump(MapLump::NpcLocations), words, static_cast<int>(words.size()) * 2);
    }

    const GameMap& map_;
    int id_;
    XYPair size_;
    std::vector<Cell> cells_;
};

}  // namespace

TerrainLegend default_terrain() {
    TerrainLegend legend = {
        {'@', {.start = true}},
        {'.', {}},
        {' ', {}},
        {':', {.tile = DefaultTile::Path}},
        {'#', {.tile = DefaultTile::Wall, .walls = PassBits::AllWalls}},
        {'~', {.tile = DefaultTile::Water, .walls = PassBits::AllWalls | PassBits::VehicleA}},
        {'!', {.tile = DefaultTile::Lava, .walls = PassBits::Harm}},
        {'^', {.roof = DefaultTile::Treetop}},
        {'*', {.foes = 1}},
    };
    for (int number = 0; number < 10; ++number) {
        // For number 3 this makes '3' an NPC of definition 3, and the next line makes 'D' door 3.
        legend[static_cast<char>('0' + number)] = {.npc = number};
        legend[static_cast<char>('A' + number)] = {.tile = DefaultTile::Door, .door = number};
    }
    return legend;
}

MapRecord GameMap::default_record() {
    MapRecord record{};
    record[GMap::Music] = -1;
    record[GMap::MinimapAllowed] = 1;
    record[GMap::SavingAllowed] = 1;
    return record;
}

NPCType default_npc() {
    return {.picture = 1, .palette = DefaultPalette, .speed = 4};
}

std::optional<XYPair> find_start(const GameMap& map) {
    // The whole map is resolved first, so an unknown character throws even if it comes after the
    // start.
    for (const Cell& cell : cells_of(map)) {
        if (cell.terrain.start) return cell.tile;
    }
    return std::nullopt;
}

void write_map(const GameMap& map, int id) {
    const MapWriter writer(map, id);
    writer.write_tiles();
    writer.write_walls_and_foes();
    writer.write_zones();
    writer.write_npcs();
    writer.write_doors();
    writer.write_record_and_name();
}

}  // namespace zyr
