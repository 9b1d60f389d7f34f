/*
 * Plays small built maps to check where doors lead, which changes outlast a visit, and how random
 * formations, the minimap and the teleport tool behave. The tests build a TestGame, drive it by
 * keys or direct calls, and read the results from the globals in state. Those on state files
 * follow one order: change the live data, save it, overwrite it, load the state, and see which
 * value won. Several of them also look at the files themselves, since names, links and locks
 * decide what counts as the player's.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/ownfiles/temporarynames.h"
#include "foundation/paths.h"
#include "foundation/util.h"
#include "harness/testgame.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/requests.h"
#include "state/runsettings.h"
#include "state/sounds.h"
#include "state/tags.h"
#include "support/testfiles.h"
#include "world/mapentry.h"
#include "world/mapload.h"
#include "world/mapstate.h"
#include "world/minimap.h"

namespace zyr {
namespace {

using testing::HasSubstr;

// Door 0 of each map leads to the other's.
TestGame two_maps() {
    // Builder calls apply to the map named last. Map 0 comes last so that a test can go on with
    // map_size or place_npc and change the map the game starts on.
    return TestGame().map(1, {".A"}).link({.dest_map = 0}).map(0, {"@A"}).link({.dest_map = 1});
}

// The first link needs tag 5, which is off, so the second is taken and leads to door 2 of map 1.
// That door is at tile (7, 4), and with tiles of 20 pixels this is (140, 80). The music word is
// one more than the song: 3 plays song 2.
TEST(Doors, TheFirstLinkWhoseTagsHoldIsTakenAndTheFadeInFollowsTheNextFrame) {
    auto game = TestGame()
                    .map(1, {"."})
                    .door(2, {7, 4})
                    .map_name("Cave")
                    .map_word(GMap::ShowNameTicks, 9)
                    .map_word(GMap::Music, 3)
                    .map(0, {"@A"})
                    .link({.dest = 0, .dest_map = 0, .tag1 = 5})
                    .link({.dest = 2, .dest_map = 1})
                    .start();
    // One frame held and four waited bring the party through the door while the screen is still
    // faded out. The name and the fade-in belong to the frame after that, so one wait more or less
    // here would break the checks.
    game.hold(Key::Right, 1).wait(4);
    EXPECT_EQ(leader_pos(), (XYPair{140, 80}));
    EXPECT_EQ(state::presentsong, 2);
    EXPECT_THAT(state::gam.random_battle_countdown, testing::AllOf(testing::Ge(40), testing::Le(159)));
    EXPECT_FALSE(fadestate);
    EXPECT_TRUE(game.wait().screen.shows("Cave"));
    EXPECT_TRUE(fadestate);
}

TEST(Doors, OneThatLeadsNowhereIsNotUsed) {
    auto game = TestGame().map({"@AB"}).link({.source = 0, .dest = 100}).link({.source = 1, .dest_map = 9}).start();
    game.walk(Key::Right, 2);
    // opendoor takes the door's number plus one, and 150 matches no door on this map. The leader
    // must stay on tile 2, having walked over both doors without being moved by either.
    opendoor(150);
    EXPECT_EQ(game.leader_tile(), (XYPair{2, 0}));
    EXPECT_THAT(game.log(), testing::AllOf(HasSubstr("door 100 of map 0"), HasSubstr("door 0 of map 9")));
}

class MapMemory : public testing::TestWithParam<StateSaving> {};

// The party leaves by door 0 and comes back by door 0 of map 1, so map 0 is entered a second time.
// Without remembering, the tile is 0 again and the NPC is back at tile 5, which is x = 5 * 20 =
// 100.
TEST_P(MapMemory, ChangesOutlastAVisitOnlyWhenTheMapRemembers) {
    auto game = two_maps()
                    .place_npc(0, {5, 5})
                    .map_word(GMap::TileStateSaving, GetParam())
                    .map_word(GMap::NpcStateSaving, GetParam())
                    .option(GameOption::RecreateMapSlices)
                    .start();
    writeblock(state::maptiles[0], 3, 3, 9);
    // The game sets no separate rule for zones: they are expected to follow the setting for tiles.
    setzonetile(state::zmap, 4, 3, 3);
    state::npc[0].x = 0;
    opendoor(1);
    opendoor(1);

    const bool remembered = GetParam() == StateSaving::Remember;
    EXPECT_EQ(readblock(state::maptiles[0], 3, 3), remembered ? 9 : 0);
    EXPECT_EQ(checkzoneattile(state::zmap, 4, 3, 3), remembered);
    EXPECT_EQ(state::npc[0].x, remembered ? 0 : 100);
    // A few more frames are played so that the map is also drawn after its return, with its slices
    // recreated.
    game.wait(2);
}

// Ignore is expected to act as Forget does here, since the test treats Remember alone as keeping
// changes.
INSTANTIATE_TEST_SUITE_P(Modes, MapMemory,
                         testing::Values(StateSaving::Forget, StateSaving::Remember, StateSaving::Ignore));

// Map 0 is 20 by 12 and map 1 is 16 by 10. The state saved on map 0 loads there without a word in
// the log, but on map 1 its size does not match, so the live walls and zones must stay as they
// are.
TEST(MapState, AScriptsStateIsCheckedAgainstTheCurrentMapAndGoesWithTheGame) {
    auto game = two_maps().map_size({20, 12}).start();
    writeblock(state::pass, 1, 1, 7);
    savemapstate(1, MapDataMask::All, ScriptStatePrefix);
    loadmaplumps(0, MapDataMask::All);
    loadmapstate(1, MapDataMask::All, ScriptStatePrefix, Fallback::KeepLiveData);
    EXPECT_EQ(readblock(state::pass, 1, 1), 7);
    EXPECT_EQ(game.log(), "");

    opendoor(1);
    loadmapstate(1, MapDataMask::Walls | MapDataMask::Zones, ScriptStatePrefix, Fallback::KeepLiveData);
    EXPECT_EQ(readblock(state::pass, 1, 1), 0);
    EXPECT_EQ(state::zmap.wide, 16);
    EXPECT_THAT(game.log(),
                HasSubstr("tried to load saved passmap state which is size 20*12, while the map is size 16*10"));

    // The script's state files go with the other temporary files. The two names that remain are
    // not state files.
    deletetemps();
    EXPECT_THAT(findfiles(tmpdir), testing::ElementsAre("dt1.tmp", "for.tmp"));
}

// The state files are the player's own. What another spelling of one, or a link in its place, holds is not its state.
TEST(MapState, OnlyTheFileUnderItsExactNameIsTheState) {
    auto game = two_maps().map_size({20, 12}).start();
    writeblock(state::pass, 1, 1, 7);
    savemapstate(0, MapDataMask::Walls, ScriptStatePrefix);
    const std::string saved = mapstatetemp(0, ScriptStatePrefix) + "_p.tmp";
    // Only the file's name is turned to capitals. The folder's path keeps its spelling, or the
    // copy would land somewhere else.
    const std::string other_spelling = tmpdir + to_upper(saved.substr(tmpdir.size()));
    const std::string elsewhere = absolute_path("elsewhere_p.tmp");
    // The real state is moved out of the folder, so each case below starts with nothing under the
    // exact name and plants its own file.
    ASSERT_EQ(std::rename(saved.c_str(), elsewhere.c_str()), 0);

    // Returns 7 when the planted file was taken as the state and 0 when it was not, because the
    // wall is cleared in memory before loading. Removing a symbolic link leaves its target alone,
    // so the saved copy elsewhere survives for the next case.
    const auto loaded_wall = [&](const std::function<void()>& plant) {
        plant();
        writeblock(state::pass, 1, 1, 0);
        loadmapstate(0, MapDataMask::Walls, ScriptStatePrefix, Fallback::KeepLiveData);
        std::filesystem::remove(saved);
        std::filesystem::remove(other_spelling);
        return readblock(state::pass, 1, 1);
    };
    // A plain copy under the exact name comes first, to show that the file is good and that the
    // zeros after it are due to the link and the spelling.
    EXPECT_EQ(loaded_wall([&] { std::filesystem::copy_file(elsewhere, saved); }), 7);
    EXPECT_EQ(loaded_wall([&] { std::filesystem::create_symlink(elsewhere, saved); }), 0);
    EXPECT_EQ(loaded_wall([&] { std::filesystem::copy_file(elsewhere, other_spelling); }), 0);
}

// Saving, too, goes to the exact name: another spelling of a state file beside it is not the player's to replace.
TEST(MapState, IsSavedUnderItsExactNameBesideAnotherSpelling) {
    auto game = two_maps().start();
    const std::string prefix = mapstatetemp(0, ScriptStatePrefix);
    const auto other_spelling = [&](std::string_view suffix) {
        return tmpdir + to_upper(prefix.substr(tmpdir.size()).append(suffix));
    };
    constexpr std::string_view Suffixes[] = {"_map.tmp", "_l.reld.tmp", "_n.tmp", "_t.tmp", "_p.tmp", "_z.tmp"};
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before anything is saved.
    for (const std::string_view suffix : Suffixes) std::ofstream(other_spelling(suffix)) << "a user's";
    savemapstate(0, MapDataMask::All, ScriptStatePrefix);
    for (const std::string_view suffix : Suffixes) {
        EXPECT_TRUE(std::filesystem::is_regular_file(prefix + std::string(suffix))) << suffix;
        std::ifstream planted(other_spelling(suffix));
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(planted), {}), "a user's") << suffix;
    }
}

// An editor may be writing a replacement in the game's folder while the game is played there. What a writer holds
// locked stays when the game ends; what nobody holds goes.
TEST(MapState, AGamePlayedInPlaceEndsWithoutTakingAReplacementThatIsBeingWritten) {
    const std::string dead = unique_temporary_spelling("archinym.lmp");
    const std::string being_written = unique_temporary_spelling("lantern.gen");
    std::string folder;
    int writer = -1;
    {
        auto game = TestGame().start();
        // The game must be playing straight from its folder, or workingdir would not be the folder
        // this test is about.
        ASSERT_TRUE(usepreunlump);
        folder = workingdir;
        make_file(join_path(folder, dead), "a dead writer's");
        make_file(join_path(folder, being_written), "half written");
        writer = open(join_path(folder, being_written).c_str(), O_RDWR | O_CLOEXEC);
        // An flock belongs to the open file and not to the process, so the game meets it as a
        // foreign lock although both run in one process. It has to last until the checks are done,
        // which is why the descriptor is closed at the very end.
        ASSERT_EQ(flock(writer, LOCK_EX | LOCK_NB), 0);
    }
    EXPECT_FALSE(isfile(join_path(folder, dead)));
    EXPECT_EQ(contents_of(join_path(folder, being_written)), "half written");
    close(writer);
}

// Sets count from 1, so 0 means no set, and 200 is beyond those defined; both give NoFormation.
// The set of draws is sorted and holds no duplicates, so the match also proves that the empty slot
// between 4 and 6 was never drawn in fifty tries.
TEST(RandomBattles, ASetGivesOnlyItsOwnFormations) {
    TestGame().formation_set(1, 10, {4, NoFormation, 6}).install();
    std::set<int> drawn;
    for (int draw = 0; draw < 50; ++draw) drawn.insert(random_formation(1));
    EXPECT_THAT(drawn, testing::ElementsAre(4, 6));
    EXPECT_EQ(random_formation(0), NoFormation);
    EXPECT_EQ(random_formation(200), NoFormation);
}

// A map of 100 by 50 tiles fits a 320 by 200 screen at 3 pixels a tile: 300 by 150, centred with
// margins of 10 and 25. The third tile starts at x = 10 + 2 * 3, and the added 1 hits the middle
// of its square.
TEST(Minimap, FitsTheScreenAndScrollsWhenItCannot) {
    constexpr int Square = 20;
    auto game = TestGame().map({"@"}).layer(0, {"..s"}, {{'s', Square}}).map_size({100, 50}).start();
    game.screen.press(Key::F1).idle().then([&] {
        EXPECT_EQ(game.screen.pixel(10, 25), uilook[UiColor::SelectedItem]);
        EXPECT_EQ(game.screen.pixel(10 + 2 * 3 + 1, 25 + 1), Square);
    });
    game.press(Key::Q);
    // At 400 tiles across, even one pixel a tile is wider than 320, so the zoom stays at its least
    // and the map has to scroll.
    EXPECT_EQ(minimap_zoom({400, 10}, {320, 200}), 1);
}

TEST(TeleportTool, GoesToAnyTileOfAnotherMap) {
    auto game = two_maps().map(1, {"."}).map_size({400, 12}).start();
    game.screen.leisurely().chord({Key::Ctrl, Key::F1}).press(Key::Right).press(Key::Enter);
    // Shift makes the cursor cover several tiles a frame: 60 frames have to reach column 399, the
    // last of 400.
    game.screen.hold({Key::LeftShift, Key::Right}, 60).press(Key::Down).idle().then([&] {
        EXPECT_TRUE(game.screen.shows("Position X = 399 Y = 1"));
    });
    game.press(Key::Enter);
    EXPECT_EQ(state::gam.map.id, 1);
    EXPECT_EQ(game.leader_tile(), (XYPair{399, 1}));
}

}  // namespace
}  // namespace zyr
