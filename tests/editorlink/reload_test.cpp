/*
 * Plays the editor to a running game and checks what the game takes over when lumps change under
 * it. A test edits the draft, save() copies the named lumps into the game's folder and announces
 * them, and a wait or play() lets the game hear of it and reload; then the global state is
 * inspected. lump_reloading holds the mode and the flags that settle a clash between scripts and
 * the editor, and the fixture resets it before each of its tests. Key presses and checks put on
 * the screen are queued, and run only when the game is played.
 */
#include <unistd.h>

#include <cstdio>

#include "editorlink/linkedgame.h"
#include "editorlink/lumpreload.h"
#include "foundation/fileutil.h"
#include "gamedata/lumpnames.h"
#include "harness/evaluate.h"
#include "scripts/runscript.h"
#include "state/currentmap.h"
#include "state/gamestate.h"
#include "state/partytables.h"
#include "state/sounds.h"
#include "world/mapload.h"
#include "world/mapstate.h"

namespace zyr {
namespace {

using state::lump_reloading;
using testing::HasSubstr;
using enum LumpReloadMode;

using Reloads = LinkedGame;

int tile_at(int x) {
    return readblock(state::maptiles[0], x, 0);
}

// Sets the dirty flag along with the tile, because the reload modes go by that flag to know that a
// script has been at work.
void change_tile_as_a_script(int x, int tile) {
    writeblock(state::maptiles[0], x, 0, tile);
    lump_reloading.maptiles.dirty = true;
}

bool has_remembered_tiles(int map) {
    return isfile(mapstatetemp(map, MapStatePrefix) + "_t.tmp");
}

TEST_F(Reloads, InABattlePicturesAndGeneralDataGoAtOnceAndTheMapWaits) {
    auto& game = start();
    // This value exists only in the running game. Taking over the saved general data whole would
    // lose it, so the pair below must be 77 from the editor and 33 from the game.
    state::gen[Gen::PlaySeconds] = 33;
    draft.tileset(0, {Drawing({1, 1}, 9), Drawing({1, 1}, 12)}).layer(0, {"01"}).word(Gen::StartMoney, 77);
    save({"quest.pal", "quest.t00", "quest.til", "quest.gen"});
    try_to_reload_files_inbattle();
    // The pictures and general data have been dealt with and removed from the list; the tilemap
    // stays on it until the map is back.
    EXPECT_THAT(modified_lumps, testing::ElementsAre("quest.t00"));
    EXPECT_EQ(std::pair(state::gen[Gen::StartMoney], state::gen[Gen::PlaySeconds]), std::pair(77, 33));

    game.wait(2);
    // Tiles are 20 pixels wide, so x 30 lies in the second tile, now drawing 1 in colour 12, and x
    // 50 in the third, still drawing 0 in its new colour 9.
    EXPECT_EQ(std::pair(game.screen.pixel(30, 10), game.screen.pixel(50, 10)), std::pair(12, 9));
}

TEST_F(Reloads, TheModeDecidesWhoseTilesStay) {
    struct Case {
        LumpReloadMode mode;
        bool scripted;
        std::pair<int, int> tiles;  // A script sets the first to 5; the editor sets the second to 7.
        bool still_changed;
    };
    // With a scripted 5 in the first tile and a 7 from the editor in the second, Always gives 0
    // and 7, IfUnchanged keeps 5 and 0, and Merge gives 5 and 7. The change stays pending where
    // the editor's tiles were not taken.
    const Case cases[] = {
        {Never, false, {0, 0}, true},      {Always, true, {0, 7}, false}, {IfUnchanged, false, {0, 7}, false},
        {IfUnchanged, true, {5, 0}, true}, {Merge, true, {5, 7}, false},
    };
    auto& game = start();
    for (const Case& test : cases) {
        SCOPED_TRACE(to_int(test.mode));
        // Every case must begin with both tiles at 0. Always overrides what the last case's script
        // did, and clearing the hash keeps the lump from being passed over as unchanged, which
        // would carry the 5 into the next case.
        lump_reloading.maptiles.mode = Always;
        lump_reloading.maptiles.hash = 0;
        draft.layer(0, {"00"});
        save({"quest.t00"});
        game.wait();

        lump_reloading.maptiles.mode = test.mode;
        if (test.scripted) change_tile_as_a_script(0, 5);
        draft.layer(0, {"07"});
        save({"quest.t00"});
        game.wait();
        EXPECT_EQ(std::pair(tile_at(0), tile_at(1)), test.tiles);
        EXPECT_EQ(lump_reloading.maptiles.changed, test.still_changed);
    }
}

TEST_F(Reloads, ALumpSavedUnchangedKeepsWhatScriptsDid) {
    auto& game = start();
    change_tile_as_a_script(0, 5);
    // The draft was not edited, so the message announces a file with the same contents as before.
    save({"quest.t00"});
    game.wait();
    EXPECT_EQ(tile_at(0), 5);
}

TEST_F(Reloads, AnotherMapForgetsItsStateUnlessTheModeIsNever) {
    auto& game = start();
    savemapstate(150, MapDataMask::Tiles, MapStatePrefix);
    // Never has to come first: the other mode deletes the remembered tiles, and they are saved
    // only once, before the loop.
    for (const LumpReloadMode mode : {Never, IfUnchanged}) {
        lump_reloading.maptiles.mode = mode;
        editor.send("M 150.t");
        game.wait();
        EXPECT_EQ(has_remembered_tiles(150), mode == Never);
    }
}

TEST_F(Reloads, TheEditorWinsAClashAndARefusedMergeStaysPending) {
    auto& game = start();
    lump_reloading.maptiles.mode = Merge;
    // Script and editor change the same tile here, 5 against 3, whereas a merge of different tiles
    // keeps both.
    change_tile_as_a_script(0, 5);
    draft.layer(0, {"3"});
    save({"quest.t00"});
    game.wait();
    EXPECT_EQ(tile_at(0), 3);

    // The draft now has a tile on layer 4, which this merge refuses. The changed flag must stay
    // set, or the edit would pass for loaded.
    draft.layer(4, {"1"});
    save({"quest.t00"});
    game.screen.leisurely().press(Key::Enter);
    game.play();
    EXPECT_TRUE(lump_reloading.maptiles.changed);
}

TEST_F(Reloads, AResizedMapIsRefusedAndItsSmallerZonesAreHarmless) {
    // The start at 25, 25 lies outside the later size of 16 by 10. The leader then stands and
    // walks where the smaller zone map has no data, while the refused tilemap keeps its old size.
    draft.map_size({30, 30}).word(Gen::StartX, 25).word(Gen::StartY, 25);
    auto& game = start();
    draft.map_size({16, 10}).zone(1, {"z"});
    save({"quest.t00", "quest.z00"});
    game.screen.idle(3).then([&] { EXPECT_TRUE(game.screen.shows("Could not reload")); }).press(Key::Enter);
    game.play().walk(Key::Right);
    EXPECT_TRUE(lump_reloading.maptiles.changed);
    EXPECT_EQ(game.leader_tile(), (XYPair{26, 25}));
}

TEST_F(Reloads, NpcsTakeTheEditorsMovesAndKeepTheGames) {
    // Digits place NPCs by column, 20 pixels each. The editor moves the first from column 0 to 1,
    // so it goes to x 20. The second stays in column 3 for the editor, so the game's 100 survives.
    // The third is gone from the draft, but the game had changed its id, so it is kept.
    draft.map({"@", "0..1..2"});
    auto& game = start();
    state::npc[1].x = 100;
    state::npc[2].id = 4;
    draft.map({"@", ".0.1"});
    save({"quest.l00"});
    game.wait();
    EXPECT_EQ(std::tuple(state::npc[0].x, state::npc[1].x, std::abs(state::npc[2].id)), std::tuple(20, 100, 4));
}

// The backups that the editor's changes are measured against are the player's own. A link in one's place, here to the
// lump itself so that nothing would seem changed, is no baseline: the backup counts as missing.
TEST_F(Reloads, ALinkInTheBackupsPlaceIsNoBaseline) {
    draft.map({"@", "0"});
    auto& game = start();
    const std::string backup = map_backup_name(MapLump::NpcLocations);
    ASSERT_EQ(std::remove(backup.c_str()), 0);
    // A relative target would be looked up from the link's own folder, so the path is made
    // absolute.
    ASSERT_EQ(symlink(absolute_path(maplumpname(0, MapLump::NpcLocations)).c_str(), backup.c_str()), 0);
    draft.map({"@", ".0"});
    save({"quest.l00"});
    game.wait();
    // Had the link been followed, lump and backup would agree and the NPC would stay at 0. Without
    // a baseline the editor's column 1 counts, which is 20 pixels.
    EXPECT_EQ(state::npc[0].x, 20);
}

TEST_F(Reloads, AMapRecordCanBeChangedAndChangedBack) {
    // The record stores the song number plus one, so the game starts with song 1. The loop goes to
    // 2 and back to 1: the second save equals the record as first loaded, and is noticed only if
    // the comparison is with the latest reload.
    draft.map_word(GMap::Music, 2);
    auto& game = start();
    for (const int song : {2, 1}) {
        draft.map_word(GMap::Music, song + 1);
        save({"quest.map"});
        game.wait();
        EXPECT_EQ(state::presentsong, song);
    }
}

TEST_F(Reloads, OddNamesAreOnlyLogged) {
    auto& game = start();
    for (const char* name : {"noextension", "150.", "quest.pt9", "quest.pt-1", "quest.dt0", "a.mp3"}) {
        editor.send(std::string("M ") + name);
        EXPECT_THAT(game.wait().log(), HasSubstr(std::string("did not reload ") + name));
    }
}

TEST_F(Reloads, ThePreviewMenuSaysWhoChangedTheTilesAndReloadsTheMap) {
    draft.map_word(GMap::TileStateSaving, StateSaving::Remember);
    auto& game = start();
    TestScreen& screen = game.screen.leisurely();
    // The check runs long after this call has returned, so the tip is captured by value.
    const auto expect_tip = [&](std::string_view tip) {
        screen.idle(3).then([&screen, tip] { EXPECT_TRUE(screen.shows(tip)) << tip; });
    };
    // The counts are relative to where the menu opens: three down to the tile mode, which Left
    // turns to Never, then seven down to the entry whose tip is read. Nine up from there is the
    // entry that reloads the map. A new menu entry would shift them.
    screen.press(Key::F5).press(Key::Down, 3).press(Key::Left).press(Key::Down, 7);
    expect_tip("No changes");
    screen.then([] { change_tile_as_a_script(0, 5); });
    expect_tip("Modified by scripts");
    screen.then([&] {
        EXPECT_EQ(lump_reloading.maptiles.mode, Never);
        draft.layer(0, {"07"});
        save({"quest.t00"});
    });
    expect_tip("Modified by scripts, by Dravik");
    screen.press(Key::Up, 9).press(Key::Enter).press(Key::Esc);
    game.play();
    // The reload from the menu ignores the mode Never and takes the file as it is, so the script's
    // 5 is lost.
    EXPECT_EQ(std::pair(tile_at(0), tile_at(1)), std::pair(0, 7));
}

TEST_F(Reloads, AModeStopsAtTheEndsOfItsRange) {
    auto& game = start();
    game.screen.leisurely().press(Key::F5).press(Key::Down, 3).press(Key::Right, 2);
    game.screen.press(Key::Down).press(Key::Left, 3).press(Key::Esc);
    game.play();
    EXPECT_EQ(lump_reloading.maptiles.mode, IfUnchanged);
    EXPECT_EQ(lump_reloading.passmap.mode, Merge);
}

TEST_F(Reloads, WallsMergeAndDoorsDefinitionsAndItemNamesFollowTheEditor) {
    draft.map({"@0"}).item(1);
    auto& game = start();
    lump_reloading.passmap.mode = Merge;
    // The script's wall at 5, 5 is in no file, and the editor's wall at 2, 0 is not yet in the
    // game. After the merge both must be there.
    call_command(CommandId::WritePassBlock, 5, 5, 1);
    // The item is in the inventory before it is renamed, so its text must be built again after the
    // reload.
    call_command(CommandId::GetItem, 1, 1);

    draft.map({"@0#A"}).npc(0, {.picture = 3}).item(1, [](ItemData& item) { item.name = "Elixir"; });
    save({"quest.p00", "quest.dox", "quest.n00", "quest.itm"});
    game.wait();
    EXPECT_EQ(readblock(state::pass, 5, 5), 1);
    EXPECT_NE(readblock(state::pass, 2, 0), 0);
    EXPECT_EQ(state::gam.map.door[0], Door::at({3, 0}));
    EXPECT_EQ(state::npcs[0].picture, 3);
    EXPECT_THAT(state::inventory[0].text, HasSubstr("Elixir"));
}

TEST_F(Reloads, ANewLayerIsDrawnBelowTheWalkers) {
    draft.map({"@"}).tileset(0, {Drawing({1, 1}, 9), Drawing({1, 1}, 12)}).map_word(GMap::WalkaboutLayer, 0);
    auto& game = start();
    // Taken before the new layers arrive, to compare with afterwards. Layer 1 puts a tile on the
    // leader's own square, which would hide this pixel if it were drawn above the walkers.
    const int hero_pixel = game.screen.pixel(10, 10);
    draft.layer(1, {"11"}).layer(4, {"001"});
    save({"quest.t00"});
    game.wait(2);
    EXPECT_EQ(std::tuple(game.screen.pixel(10, 10), game.screen.pixel(30, 10), game.screen.pixel(50, 10)),
              std::tuple(hero_pixel, 12, 12));
}

TEST_F(Reloads, ScriptsAreReloadedByHandExceptThoseThatAreRunning) {
    draft.script(1, {zs::return_(1)}).script(2, {zs::cmd(CommandId::Wait, 1000)}, "sleeper");
    auto& game = start();
    // Running script 1 now gets its old version loaded, so the 5 at the end shows that the reload
    // replaced it.
    EXPECT_EQ(evaluate(zs::call(1)), 1);
    start_script(2, triggers::Npc);
    draft.script(1, {zs::return_(5)});
    save({"quest.zsp"});
    game.wait();
    // Saving scripts only marks them as changed. They are exchanged when the player asks for it in
    // the menu.
    EXPECT_TRUE(lump_reloading.zsp.changed);

    game.screen.leisurely().press(Key::F5).press(Key::Up).press(Key::Enter);
    game.screen.idle(3).then([&] { EXPECT_TRUE(game.screen.shows("1 scripts are in use")); });
    game.screen.press(Key::Space).press(Key::Esc);
    // The sleeper is still in its long wait and keeps its old code, yet the flag is cleared and
    // the idle script 1 is renewed.
    EXPECT_THAT(game.play().log(), HasSubstr("not reloading script sleeper because it's in use: refcount=1"));
    EXPECT_FALSE(lump_reloading.zsp.changed);
    EXPECT_EQ(evaluate(zs::call(1)), 5);
}

TEST(PreviewMenu, WithoutAnEditorItOffersOnlyTheForcedReloads) {
    auto game = TestGame().start();
    // The 5 is only in memory, so finding 0 afterwards proves that the tiles were read from the
    // file again.
    change_tile_as_a_script(0, 5);
    game.screen.leisurely().press(Key::F5).press(Key::Down, 3).then([&] {
        EXPECT_TRUE(game.screen.shows("Force reload of scripts") && !game.screen.shows("Reload tilemap"));
    });
    game.screen.press(Key::Enter).press(Key::Esc);
    game.play();
    EXPECT_EQ(tile_at(0), 0);
}

}  // namespace
}  // namespace zyr
