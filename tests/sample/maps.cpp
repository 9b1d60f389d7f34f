// The three maps: their plans, and how a plan becomes layers, walls and doors. story.cpp puts the people in.

#include "sample/contents.h"
#include "sample/ground.h"
#include "sample/props.h"

namespace zyr::sample {
namespace {

// A prop's symbol is at its lower left, and x marks the other tiles that it blocks.
//     ~ water   = pier   : path or rug   , floor on which foes attack   # rock or wall   D door
// clang-format off
const Plan HarbourPlan = {{
    "TTTTTTTTTTTTTTTT.~~~~~~~~~~~~~~~~~",
    "TTTTTTTTTTTTTTT..~~~~~~~~~~~~~~~~~",
    "TT.......f....T..~~~~~~~~.....~~~~",
    "T.xxx...........~~~~~~~~..xxx.T.~~",
    "T.xxx..xxxx..T..~~~~~~~~..xxx...~~",
    "T.Hxx..xxxx......~~~~~~~..CDx...~~",
    "T.f:f.bIxDxf.......~~~~~.o.:..f.~~",
    "T..:.....:.....xx...~~~~...:...~~~",
    "T..::::::::::..Lx.f.~~~==:::.T.~~~",
    "T.....:.....:::::...~~~~~.....~~~~",
    "T.xxx.:.f...:......~~~~~~~~~~~~~~~",
    "TbSxx.:...T.:..b..~~~~~~~~~~~~~~~~",
    "T.:::::..f..:::::===~~~~~~~~~~~~~~",
    "T.....f...........~~~~~~~~...~~~~~",
    "TT.f......o..f..~~~~~~~~~~.T.~~~~~",
    "TTT....~~.....~~~~~~~~~~~~...~~~~~",
    "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
}};

// Spaces lie outside the room. They are neither walkable nor water, so walls_at closes them on
// every side. The upper row of # becomes bare plaster and the lower one has boards at its foot,
// since room looks at the tile below.
const Plan InnPlan = {{
    "                ",
    "  ############  ",
    "  ############  ",
    "  bb...hx.x.x.  ",
    "  ........B.B.  ",
    "  .t..::::....  ",
    "  ....::::..t.  ",
    "  b...........  ",
    "       D        ",
    "                ",
}};

// Only commas enter map.foes. An m among them can be walked on without being a place of attack,
// while * is not in Walkable and so blocks the way.
const Plan CavePlan = {{
    "########################",
    "########################",
    "###############*.m...*##",
    "##...*.########.......##",
    "##,,,,,,#######.......##",
    "##,,~~~,,######*.....*##",
    "##,~~~~~,,#######...####",
    "##,~~~~~,,m#######.#####",
    "##,,~~~,,,,,,*####.#####",
    "###m,,,,,##,,,,,,,,m####",
    "####,,,#####,,~~,,,,####",
    "#####,######,,~~~,,*####",
    "###*...######m,,,,,#####",
    "###....m################",
    "#####.##################",
    "#####D##################",
}};
// clang-format on

constexpr std::string_view Walkable = ".,:=fmD";

// The pictures are painted once, at the first call, and shared by all maps. Symbols without an
// entry, such as x and D, draw no prop.
const std::map<char, Drawing>& props() {
    static const std::map<char, Drawing> by_symbol = {
        {'T', tree()},   {'f', flowers()},         {'o', boulder()},  {'b', barrel()},
        {'=', pier()},   {'H', house(3, 1, Blue)}, {'I', inn()},      {'S', stall()},
        {'B', bed()},    {'L', lighthouse(false)}, {'t', table()},    {'C', cave_mouth()},
        {'h', hearth()}, {'m', toadstools()},      {'*', crystals()},
    };
    return by_symbol;
}

struct PropLayers {
    Drawing feet;  // The row of tiles on which each prop stands.
    Drawing tops;  // The rest, which hides those who walk behind it.
};

PropLayers paint_props(const Plan& plan) {
    PropLayers layers{Drawing(plan.size() * TileSize), Drawing(plan.size() * TileSize)};
    // Rows run from top to bottom, so that a prop further down is drawn over one behind it.
    for (int y = 0; y < plan.size().y; ++y) {
        for (int x = 0; x < plan.size().x; ++x) {
            const auto prop = props().find(plan.at({x, y}));
            if (prop == props().end()) continue;
            const XYPair size = prop->second.size();
            // The width is rounded to whole tiles and the prop centred on them. One that is 4
            // pixels wider than a tile still has a footprint of one tile and sticks out by 2 on
            // either side.
            const int footprint = (size.x + TileSize / 2) / TileSize * TileSize;
            const XYPair corner{x * TileSize + (footprint - size.x) / 2, (y + 1) * TileSize - size.y};
            layers.feet.draw(cropped(prop->second, {0, size.y - TileSize, size.x, TileSize}), {corner.x, y * TileSize});
            // A prop no taller than a tile has no top, and without the maximum its height here
            // could be negative.
            layers.tops.draw(cropped(prop->second, {0, 0, size.x, std::max(size.y - TileSize, 0)}), corner);
        }
    }
    return layers;
}

// Water is walled along its shores only, so that a boat is free within them. It may land wherever one can walk.
int walls_at(const Plan& plan, XYPair tile) {
    constexpr std::pair<XYPair, int> Sides[] = {
        {{0, -1}, PassBits::North}, {{1, 0}, PassBits::East}, {{0, 1}, PassBits::South}, {{-1, 0}, PassBits::West}};
    // Walkers meet no wall here. The flag matches the rule by which the boat in add_maps is left.
    if (plan.is(tile, Walkable)) return PassBits::VehicleB;
    if (plan.at(tile) != '~') return PassBits::AllWalls;
    int walls = 0;
    for (const auto& [step, side] : Sides) {
        // Water with land to its north and west gets those two walls, and open water gets none. At
        // the map's edge Plan::at repeats the water itself, so no wall arises there.
        if (plan.at(tile + step) != '~') walls |= side;
    }
    return walls;
}

int next_tileset(const GameBuilder& game) {
    return game.content.tilesets.last() + 1;
}

// The lowest layer of every map: rippling water, which shows wherever the ground leaves a gap.
void add_water(GameBuilder& game, GameMap& map, XYPair size, int shade) {
    using enum TileAnimOp;
    constexpr TileAnimStep Pause{Wait, 4};
    constexpr TileAnimStep Next{Right, 1};
    std::vector<Drawing> frames(WaterFrames);
    for (int frame = 0; frame < WaterFrames; ++frame) frames[frame] = water_tile(frame, shade);

    const int tileset = next_tileset(game);
    // Three steps to the right show frames 1 to 3, and the jump back by three returns to frame 0.
    // The four pauses give each frame the same time.
    game.tileset(tileset, frames)
        .tile_animation(tileset, 0, {.steps = {Pause, Next, Pause, Next, Pause, Next, Pause, {Left, WaterFrames - 1}}});
    map.record[GMap::Tileset] = tileset;
    // The number just past the ordinary tiles is the first animated one, which follows pattern 0.
    // A 0 here would show the first frame standing still.
    map.layers[0] = Drawing(size, TilesPerTileset);
}

struct Place {
    Map::Id id;
    std::string name;
    Song::Id song;
    int water_shade = 0;
    std::vector<Drawing> ground;
};

// Each layer has a tileset of its own.
void add_place(GameBuilder& game, const Plan& plan, Place place) {
    constexpr int NameTicks = 30;
    game.map(place.id, {}).map_name(place.name).map_word(GMap::Music, place.song + 1);
    game.map_word(GMap::ShowNameTicks, NameTicks).map_word(GMap::WalkerLayering, WalkerLayering::Together);

    GameMap& map = game.content.maps.at(place.id);
    map.walls = painted(plan.size(), [&](XYPair tile) { return walls_at(plan, tile); });
    map.foes = painted(plan.size(), [&](XYPair tile) { return plan.at(tile) == ',' ? 1 : 0; });
    add_water(game, map, plan.size(), place.water_shade);

    const PropLayers standing = paint_props(plan);
    // The props go last, so they lie over all the ground, with the tops highest.
    place.ground.insert(place.ground.end(), {standing.feet, standing.tops});
    int layer = 0;
    for (const Drawing& picture : place.ground) {
        const TiledLayer tiled = cut_into_tiles(picture);
        const int tileset = next_tileset(game);
        game.tileset(tileset, tiled.tileset);
        map.layers[++layer] = tiled.cells;
        // The words for these layers hold the tileset's number plus one, unlike the word for the
        // lowest layer in add_water.
        map.record[layer_tileset_index(layer)] = tileset + 1;
    }
    // By now this is the number of the tops, the layer that has to hide walkers. In the harbour
    // two grounds and two prop layers make it 4.
    map.record[GMap::WalkaboutLayer] = layer;
}

// The door in the harbour has the number of the map that it leads to.
void connect_to_harbour(GameBuilder& game, Map::Id id, XYPair outside, XYPair inside) {
    // Both maps must have been added before. Door 0 of the interior leads out and the harbour's
    // door leads in, so each needs a link of its own.
    GameMap& harbour = game.content.maps.at(Map::Harbour);
    harbour.doors[id] = outside;
    harbour.links.push_back({.source = id, .dest = 0, .dest_map = id});
    GameMap& interior = game.content.maps.at(id);
    interior.doors[0] = inside;
    interior.links.push_back({.source = 0, .dest = id, .dest_map = Map::Harbour});
}

}  // namespace

void add_maps(GameBuilder& game) {
    add_place(game, HarbourPlan,
              {Map::Harbour, "Wick Harbour", Song::Harbour, 4, {meadow(HarbourPlan, "~="), paths(HarbourPlan, ":D")}});
    // Nine empty rows push the pattern down, so that the green covers columns 7 to 11 of rows 9 to
    // 13.
    Rows green(9);
    green.insert(green.end(), 5, ".......#####");
    game.zone(VillageGreenZone, green, "Village green");

    add_place(game, InnPlan, {Map::Inn, "The Sleepy Gull", Song::Title, 4, {room(InnPlan, " ", "#", ":")}});
    add_place(game, CavePlan,
              {Map::Cave, "Glimmer Cave", Song::Cave, 2, {cave_floor(CavePlan, "~"), cave_walls(CavePlan, "#")}});
    connect_to_harbour(game, Map::Inn, InnDoor, InnExit);
    connect_to_harbour(game, Map::Cave, CaveMouth, CaveExit);

    // Walls along the shore stand between the boat and the land, so whoever leaves it must step
    // ahead and through them. The tile to land on needs the B flag that walls_at gives to walkable
    // ones.
    game.vehicle(0, {.name = "Nan's boat",
                     .speed = 5,
                     .random_battles = -1,
                     .menu_button = VehicleButton::MainMenu,
                     .riding_tag = Tag::Aboard,
                     .dismount_to = VehicleTileRule::B,
                     .dismount_ahead = true,
                     .pass_walls_while_dismounting = true});
}

}  // namespace zyr::sample
