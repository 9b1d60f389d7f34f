// Tile maps, doors, vehicles, and the tilesets of a map's layers.
#include "gamedata/barelumps.h"
#include "gamedata/doors.h"
#include "gamedata/tilemaps.h"
#include "gamedata/tilesets.h"
#include "gamedata/vehicles.h"

namespace zyr {
namespace {

using MapLumps = BareLumps;

// The count is the bytes after the 11-byte header over the tiles of one layer: 910 / 300 gives 3,
// with the odd 10 ignored, while 2700 / 300 gives 9 and is held to 8.
TEST_F(MapLumps, TheLayerCountFollowsFromTheFileSize) {
    const struct {
        XYPair size;
        int bytes;
        int loaded;
        int reported;  // 0 when the lump is rejected.
        bool logged;
    } cases[] = {
        {{20, 15}, 900, 3, 3, false}, {{20, 15}, 910, 3, 3, false}, {{20, 15}, 2700, 8, 8, false},
        {{20, 15}, 200, 1, 0, true},  {{20, 15}, 0, 1, 0, true},    {{15, 15}, 450, 2, 0, false},
        {{0, 0}, 50, 1, 0, false},    {{-4, -4}, 50, 1, 0, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.bytes);
        make_file("map", zeros(7) + word_bytes({each.size.x, each.size.y}) + std::string(each.bytes, '\7'));
        EXPECT_EQ(loadtilemaps("map").size(), each.loaded);
        TileMapInfo info;
        EXPECT_EQ(gettilemapinfo("map", info), each.reported > 0);
        EXPECT_THAT(ints(info.wide, info.layers), ElementsAre(each.size.x, each.reported));
        // take_log has to empty the log as it reads, or the complaint from the 0-byte case would
        // be found again in the next one.
        EXPECT_EQ(take_log().find("bad length or size") != std::string::npos, each.logged);
    }
    EXPECT_THAT(loadtilemaps("missing"), ElementsAre(TileMap{}));
}

TEST_F(MapLumps, AHugeMapIsBelievedOnlyWithItsTiles) {
    // The sides multiply to over a billion tiles while the file has 11 + 3 bytes, so one blank map
    // comes back.
    make_file("map", zeros(7) + word_bytes({MaxMapSide, MaxMapSide}) + "few");
    EXPECT_THAT(loadtilemaps("map"), ElementsAre(TileMap{}));
    EXPECT_EQ(take_log(), "tilemap map (32678x32678) bad length or size; 14 bytes\n");

    make_file("map", zeros(7) + word_bytes({MaxMapSide, 40}) + zeros(MaxMapSide * 40));
    EXPECT_EQ(loadtilemap("map").high, 40);
}

TEST_F(MapLumps, LayersFollowOneAnother) {
    const std::string header = zeros(7) + hex_bytes("02 00 01 00");
    make_file("map", header + hex_bytes("01 02 03 FF"));
    const std::vector<TileMap> layers = loadtilemaps("map");
    EXPECT_THAT(layers, ElementsAre(TileMap{2, 1, {1, 2}, 0}, TileMap{2, 1, {3, 255}, 1}));
    savetilemap(layers[1], "map");
    EXPECT_EQ(contents_of("map"), header + hex_bytes("03 FF"));
    savetilemaps({}, "map");
    EXPECT_EQ(contents_of("map"), zeros(11));

    make_file("map", header + hex_bytes("09"));
    EXPECT_THAT(loadtilemap("map").data, ElementsAre(9, 0));
}

TEST_F(MapLumps, AMergeTakesOnlyWhatTheEditorChanged) {
    savetilemap({3, 1, {5, 5, 5}}, "base");
    savetilemap({3, 1, {5, 7, 7}}, "theirs");
    // Where theirs equals base, mine stands (9 in the first tile). Where theirs differs it wins,
    // even over a change of mine, so the 9 and the 5 both become 7.
    std::vector<TileMap> mine = {{3, 1, {9, 9, 5}}, {3, 1, {1, 1, 1}}};
    EXPECT_FALSE(mergetilemaps(mine, "theirs", "base"));
    EXPECT_FALSE(mergetilemap(mine[0], "theirs", "missing"));
    EXPECT_EQ(take_log(), "MergeTilemap: nonmatching map sizes/num layers!\nMergeTilemap: nonmatching map sizes!\n");
    mine.pop_back();
    EXPECT_TRUE(mergetilemaps(mine, "theirs", "base"));
    EXPECT_THAT(mine[0].data, ElementsAre(9, 7, 7));
}

TEST_F(MapLumps, DoorsAreStoredColumnByColumn) {
    // A map's record is 300 words, 100 for each of a door's three fields, so map 2 starts at word
    // 600 and its door 3 has words 603, 703 and 803.
    make_file("quest.dox", word_bytes(numbered(900)));
    Doors doors;
    deserdoors("quest.dox", doors, 2);
    deserdoors("missing", doors, 2);
    EXPECT_EQ(doors[3], (Door{603, 703, 803}));
    serdoors("quest.dox", doors, 0);
    EXPECT_EQ(contents_of("quest.dox"), word_bytes(numbered(300, 600)) + word_bytes(numbered(600, 300)));
    deserdoors("quest.dox", doors, -1);
    EXPECT_EQ(doors, Doors{});
}

TEST_F(MapLumps, DoorLinksFollowAHeader) {
    // The last header word, 0x07D0, is the 2000 bytes of 200 links with five fields, again stored
    // one field after another.
    const std::string lump = hex_bytes("FD 99 99 00 00 D0 07") + word_bytes(numbered(1000));
    make_file("links", lump);
    DoorLinks links;
    EXPECT_TRUE(deserdoorlinks("links", links));
    EXPECT_FALSE(deserdoorlinks("missing", links));
    EXPECT_EQ(take_log(), "couldn't load missing\n");
    EXPECT_EQ(links[199], (DoorLink{199, 399, 599, 799, 999}));
    serdoorlinks("copy", links);
    EXPECT_EQ(contents_of("copy"), lump);
    serdoorlinks("copy", links, false);
    EXPECT_EQ(contents_of("copy"), lump.substr(7));
}

TEST_F(MapLumps, VehicleLayout) {
    const std::string after_name = word_bytes({8, 0x141, 0}) + word_bytes(numbered(11, 11)) + zeros(36);
    // The length byte 0x20 claims 32 characters, but the name field holds 15, so loading and
    // saving both cut there.
    make_file("quest.veh", zeros(80) + "\x20The Flying Boat" + after_name);
    VehicleData v = loadvehicle("quest.veh", 1);
    EXPECT_EQ(v.name, "The Flying Boat");
    EXPECT_THAT(ints(v.speed, v.pass_walls, v.pass_npcs, v.dismount_ahead, v.disable_flying_shadow),
                ElementsAre(8, 1, 0, 1, 1));
    EXPECT_EQ(ints(v.random_battles, v.use_button, v.menu_button, v.riding_tag, v.on_mount, v.on_dismount,
                   v.override_walls, v.blocked_by, v.mount_from, v.dismount_to, v.elevation),
              numbered(11, 11));
    v.name += " II";
    savevehicle("copy", v, 0);
    EXPECT_EQ(contents_of("copy"), "\x0FThe Flying Boat" + after_name);
    EXPECT_EQ(loadvehicle("quest.veh", 2).speed, 0);
}

TEST_F(MapLumps, LayersThatShareATilesetAnimateInStep) {
    // Word 0 is the map's default tileset, used by layers whose own word is 0. The layer words
    // hold the tileset plus one: layer 2 reads word 24, 3 - 1 = 2, and layer 3 reads word 26, as
    // word 25 is skipped.
    make_file("quest.map", zeros(64) + word_bytes(sparse(32, {{0, 1}, {24, 3}, {25, 9}, {26, 1}})));
    // The second pattern starts at word 20 with its first tile. Its ops start at word 22 and their
    // arguments nine words on, at 31, so it moves right 2 and then waits 9.
    make_file("quest.tap", zeros(80) + word_bytes(sparse(40, {{20, 112}, {22, 3}, {23, 5}, {31, 2}, {32, 9}})));
    Tilesets tilesets;
    loadmaptilesets(tilesets, load_map_record(1));
    EXPECT_THAT(ints(tilesets[1]->num, tilesets[2]->num, tilesets[3]->num, tilesets[7]->num), ElementsAre(1, 2, 0, 1));
    EXPECT_EQ(tilesets[0]->tastuf[1].first_tile, 112);

    animatetilesets(tilesets);
    // Layer 2 switches to tileset 1 and picks up the animation state that other layers already
    // have. The skip is still 9, so one animatetilesets call moved the shared tileset by a single
    // tick.
    loadtilesetdata(tilesets, 2, 1);
    EXPECT_EQ(tilesets[2]->anim[1], (TileAnimState{.cycle = 2, .pt = 2, .skip = 9}));
    loadtilesetdata(tilesets, 2, 1, false);
    EXPECT_EQ(tilesets[2]->anim[1], TileAnimState{});
    loadmaptilesets(tilesets, load_map_record(1));
    EXPECT_EQ(tilesets[0]->anim[1], TileAnimState{});
}

TEST_F(MapLumps, TileAnimationPatterns) {
    using enum TileAnimOp;
    constexpr int On = 5;
    constexpr int Off = 6;
    state::tag[0] = 1 << On;
    TileAnimPattern endless;
    // With no Wait to stop it, a call gives up after ten steps, and the offset carries on from 10
    // to 20.
    endless.steps.fill({Right, 1});
    // A call runs steps up to a Wait. The second case gives 1, then 2, then starts over from
    // offset 0. Down moves a row of 16, so Down 2 is 32, and Up 1 with Left 1 leaves 15. A false
    // ContinueIfTag starts the pattern over, so the offset never passes 1.
    const std::pair<TileAnimPattern, std::vector<int>> cases[] = {
        {{}, {0, 0, 0, 0}},
        {{0, 0, {{{Right, 1}, {Wait, 1}, {Right, 1}, {Wait, 1}}}}, {1, 2, 1, 2}},
        {{0, Off, {{{Down, 2}, {Wait, 2}, {Up, 1}, {Left, 1}, {Wait, 1}}}}, {32, 32, 15, 32}},
        {{0, On, {{{Right, 1}, {Wait, 1}}}}, {0, 0, 0, 0}},
        {{0, 0, {{{Right, 1}, {Wait, 1}, {ContinueIfTag, On}, {Right, 1}, {Wait, 9}}}}, {1, 2, 2, 2}},
        {{0, 0, {{{Right, 1}, {Wait, 1}, {ContinueIfTag, Off}, {Right, 1}, {Wait, 9}}}}, {1, 1, 1, 1}},
        {{0, 0, {{{Right, 1}, {TileAnimOp{7}, 0}, {Right, 1}}}}, {1, 1, 1, 1}},
        {endless, {10, 20, 30, 40}},
    };
    for (const auto& [pattern, expected] : cases) {
        TileAnimStates states{};
        std::vector<int> offsets;
        while (offsets.size() < expected.size()) {
            cycletile(states, {TileAnimPattern{}, pattern});
            offsets.push_back(states[1].cycle);
        }
        EXPECT_EQ(offsets, expected);
    }
}

}  // namespace
}  // namespace zyr
