// What entering a map loads and what it leaves alone, and the state files behind that.

#include "world/mapentry.h"

#include <gmock/gmock.h>

#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/hash.h"
#include "harness/testgame.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/scriptvalues.h"
#include "state/sounds.h"
#include "support/sounds.h"
#include "world/mapload.h"
#include "world/mapstate.h"
#include "world/vehicles.h"

namespace zyr {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int ChangedTile = 9;

// The id has to be set first: prepare_map receives just the kind of arrival and takes the map to
// enter from state::gam.
void enter_map(int id, Arrival arrival = Arrival::Walking) {
    state::gam.map.id = id;
    prepare_map(arrival);
}

TEST(MapEntry, AMapWhoseTilesWereRefusedIsEmptyButSafe) {
    // The lump holds seven bytes and two size words and no tile data at all. The claim of 32678 by
    // 32678 comes to more than a billion tiles, so taking the size at its word would mean a huge
    // allocation or reads past the end.
    const std::string huge_claim = std::string(7, '\0') + word_bytes({32678, 32678});
    auto game =
        TestGame().map({"@0"}).npc(0, {.movetype = NPCMoveType::Wander, .speed = 4}).lump(".t00", huge_claim).start();
    EXPECT_EQ(state::mapsizetiles, XYPair{});
    // The loop expects nothing explicitly: walking and drawing on a map of no size must simply get
    // through twenty frames each way. Every edge mode gets a turn because cropping, wrapping and
    // filling each work from the map's size in their own way.
    for (const EdgeMode edge : {EdgeMode::Crop, EdgeMode::Wrap, EdgeMode::EdgeTile}) {
        state::gmap[GMap::EdgeMode] = to_int(edge);
        game.hold(Key::Left, 20);
        game.hold(Key::Down, 20);
    }
}

// Door 0 leads to door 1 of the same map, and door 1 leads to map 1. The same ride is therefore
// tested first through a door that keeps it and then through one that ends it.
TEST(Doors, RidingOutlastsOnlyADoorWithinTheMap) {
    auto game = TestGame()
                    .vehicle(0, {.speed = 3, .elevation = 10})
                    .map({"@0AB"})
                    .npc(0, {.vehicle = 1})
                    .link({.source = 0, .dest = 1})
                    .link({.source = 1, .dest_map = 1})
                    .map(1, {"A"})
                    .start();
    board_vehicle(0, 0);
    // The frames let the party get aboard and rise to the elevation of 10, which the door must
    // then preserve.
    game.wait(20);
    thrudoor(0);
    EXPECT_TRUE(state::vstate.active);
    // The vehicle's speed setting of 3 shows up as a hero speed of 10, so this 10 is not the
    // elevation. The height is checked further back in the trail, as the followers must stay in
    // the air too.
    EXPECT_EQ(state::herospeed[0], 10);
    EXPECT_EQ(state::catz[trail_entry(3)], 10);

    thrudoor(1);
    EXPECT_FALSE(state::vstate.active);
}

TEST(MapEntry, AfterABattleTheTilesComeBackButTheNpcsStay) {
    auto game = TestGame()
                    .map({"@0"})
                    .song(1, bam_song({60}))
                    .map_word(GMap::AfterBattleScript, 1)
                    .script(1, {zs::set(zs::global(0), zs::arg(0))})
                    .start();
    // This changes the tile in memory alone, so the map's lump still holds 0. Reading 0 afterwards
    // proves a reload, while the NPC's moved x of 100 would be lost if the NPCs were loaded again.
    writeblock(state::maptiles[0], 5, 5, ChangedTile);
    state::npc[0].x = 100;
    state::gam.wonbattle = true;
    state::gam.remembermusic = 1;
    enter_map(0, Arrival::AfterBattle);
    // The after-battle script needs a frame to run. It copies its first argument into global 0,
    // which must be 1 because wonbattle was set.
    game.wait();
    EXPECT_EQ(readblock(state::maptiles[0], 5, 5), 0);
    EXPECT_EQ(state::npc[0].x, 100);
    EXPECT_EQ(state::presentsong, 1);
    EXPECT_EQ(state::global[0], 1);
}

TEST(MapEntry, AMapWithoutItsLumpsCanStillBePlayed) {
    TestGame broken = TestGame().map({"@0"}).map_word(GMap::EdgeMode, EdgeMode::Wrap).word(Gen::StartMap, 9);
    // The start map of 9 does not exist either, so the game has to fall back to map 0 as well as
    // do without these lumps.
    for (const char* lump : {".t00", ".p00", ".e00", ".z00", ".n00", ".d00"}) broken.without_lump(lump);
    // The checks at the start report each, and any key goes on.
    auto game = broken.start([](TestScreen& screen) { screen.leisurely().press(Key::X, 10); });
    EXPECT_FALSE(game.hold(Key::Right, 10).press(Key::Enter).over());
    EXPECT_EQ(state::gam.map.id, 0);
    EXPECT_EQ(state::lump_reloading.zonemap.hash, 0);
}

TEST(MapEntry, NotesWhatTheLiveReloadNeeds) {
    // The running game is not called game here, because the test needs the global path of that
    // name further down.
    auto running = TestGame().map({"@"}).map(1, {"#"}).start();
    const ScopedValue linked(running_as_slave, true);
    // Both flags are raised beforehand, so finding them down shows that entering the map cleared
    // them.
    state::lump_reloading.maptiles.dirty = state::lump_reloading.maptiles.changed = true;
    enter_map(1);
    const std::string tiles = maplumpname(1, MapLump::Tiles);
    EXPECT_FALSE(state::lump_reloading.maptiles.dirty || state::lump_reloading.maptiles.changed);
    EXPECT_EQ(state::lump_reloading.maptiles.hash, hash_file(tiles));
    EXPECT_EQ(contents_of(tmpdir + "mapbackup.t"), contents_of(tiles));
    EXPECT_EQ(contents_of(tmpdir + "mapbackup.map"), contents_of(game + ".map"));
}

TEST(MapState, AllSixKindsComeBackUnderANumberThatIsNoMap) {
    auto game = TestGame().map({"@0"}).start();
    // Each of the six kinds gets a value that loading the map would not give it. 100'000 does not
    // fit in 16 bits, so a state file that stored shorter words would be found out.
    state::gmap[GMap::HarmDamage] = 100'000;
    state::npc[0].y = 60;
    state::npcs[0].textbox = 3;
    writeblock(state::maptiles[0], 1, 1, ChangedTile);
    writeblock(state::pass, 1, 1, PassBits::Harm);
    setzonetile(state::zmap, 8, 1, 1);
    savemapstate(3, MapDataMask::All, ScriptStatePrefix);
    EXPECT_THAT(findfiles(tmpdir, "state*"), ElementsAre("state3_l.reld.tmp", "state3_map.tmp", "state3_n.tmp",
                                                         "state3_p.tmp", "state3_t.tmp", "state3_z.tmp"));
    // Loading the map's own lumps wipes the changes, so what appears below must come from the
    // state files.
    loadmaplumps(0, MapDataMask::All);
    EXPECT_EQ(state::npc[0].y, 0);

    for (const int number : {3, 4}) {  // There is no state 4, which changes nothing.
        loadmapstate(number, MapDataMask::All, ScriptStatePrefix, Fallback::KeepLiveData);
        EXPECT_EQ(state::gmap[GMap::HarmDamage], 100'000);
        EXPECT_EQ(state::npc[0].y, 60);
        EXPECT_EQ(state::npcs[0].textbox, 3);
        EXPECT_EQ(readblock(state::maptiles[0], 1, 1), ChangedTile);
        EXPECT_EQ(readblock(state::pass, 1, 1), PassBits::Harm);
        EXPECT_TRUE(checkzoneattile(state::zmap, 8, 1, 1));
    }
    deletemapstate(3, MapDataMask::All, ScriptStatePrefix);
    EXPECT_THAT(findfiles(tmpdir, "state*"), IsEmpty());
    EXPECT_EQ(game.wait().log(), "");
}

}  // namespace
}  // namespace zyr
