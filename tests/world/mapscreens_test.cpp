// What is drawn over the map: the frame's own overlays, the minimap and the debugging tools.

#include <gmock/gmock.h>

#include "gamedata/tagstore.h"
#include "harness/testgame.h"
#include "state/currentmap.h"
#include "state/gamestate.h"
#include "state/scriptvalues.h"
#include "world/mapdisplay.h"
#include "world/minimap.h"

namespace zyr {
namespace {

// Two colours that tell a tile's opaque paint from what lies beneath it, wherever a single pixel
// is read.
constexpr int Ground = 40;
constexpr int Paint = 90;

// Tile 0 is all Ground, and tile 1 is Paint on its left half and clear on its right.
TestGame plain_tiles() {
    return TestGame().tileset(0, {Drawing({1, 1}, Ground), Drawing({"p."}, {{'p', Paint}})});
}

TEST(MapDisplay, ABackdropHidesTheMapButNotTheTexts) {
    auto game =
        plain_tiles().backdrop(1, Drawing({1, 1}, Paint)).map_name("Meadow").map_word(GMap::ShowNameTicks, 3).start();
    // The stored word is the backdrop's number plus one, which leaves 0 for none. Backdrop 1 is
    // therefore written as 2, and correctbackdrop must be called for the change to take effect.
    state::gen[Gen::ScriptBackdrop] = 1 + 1;
    correctbackdrop();
    state::plotstr[0] = {.s = "Shown", .x = 8, .y = 40, .col = 15, .bits = PlotString::Shown};
    // This string differs in lacking the Shown bit, so it must stay invisible although its slot is
    // filled.
    state::plotstr[1] = {.s = "Hidden", .x = 8, .y = 60, .col = 15};
    game.wait(2);
    EXPECT_EQ(game.screen.pixel(200, 20), Paint);
    EXPECT_TRUE(game.screen.shows("Shown") && game.screen.shows("Meadow"));
    EXPECT_FALSE(game.screen.shows("Hidden"));
    EXPECT_FALSE(game.wait().screen.shows("Meadow"));
}

// At a zoom of 2 a tile is two pixels wide. The first tile of layer 1 gives Paint on its left
// pixel and lets Ground through on its clear right one; the third pixel belongs to the next tile,
// which has nothing above it.
TEST(Minimap, AClearPixelOfAnUpperLayerShowsTheOneBelow) {
    auto game = plain_tiles().map({}).layer(1, {"1"}).start();
    const FrameRef picture = createminimap(state::maptiles, state::tilesets, 2);
    EXPECT_THAT(std::vector<int>(picture->row(0), picture->row(0) + 3), testing::ElementsAre(Paint, Ground, Ground));
}

TEST(TeleportTool, EntersAnotherMapUnlessItIsCancelledAndSparesTheBackdrop) {
    auto game = TestGame().map({"...@"}).map(1, {}).map_name("Cave").backdrop(0, Drawing({1, 1}, Paint)).start();
    state::gen[Gen::ScriptBackdrop] = 1;
    correctbackdrop();
    // Esc leaves the tool after another map was already picked, so the current map must still be 0
    // and the backdrop must be drawn again.
    game.screen.leisurely().chord({Key::Ctrl, Key::F1}).press(Key::Right).press(Key::Esc).idle(3);
    EXPECT_EQ(game.play().screen.pixel(160, 100), Paint);
    EXPECT_EQ(state::gam.map.id, 0);

    // The cursor starts from the leader's tile, (3, 0), so one press of Down gives (3, 1) on the
    // new map.
    game.screen.chord({Key::Ctrl, Key::F1}).press(Key::Right).press(Key::Enter).press(Key::Down).press(Key::Enter);
    EXPECT_EQ(game.play().leader_tile(), (XYPair{3, 1}));
    EXPECT_EQ(state::gam.map.name, "Cave");
}

// Word 9 is set to 12, then the keys 0 and a flip bits 0 and 10. The bits are shown lowest first,
// so 1011000000100000 reads 1 + 4 + 8 + 1024 = 1037, the same as 12 + 1 + 1024.
TEST(Patcher, EditsAWordByItsValueAndByItsBits) {
    auto game = TestGame().start();
    game.screen.leisurely().press(Key::F9).type("9").press(Key::Down).type("12").press(Key::Down).type("0a").idle(2);
    game.screen.then([&] { EXPECT_TRUE(game.screen.shows("gmap(9)") && game.screen.shows("1011000000100000")); });
    game.screen.press(Key::Esc);
    game.play();
    EXPECT_EQ(state::gmap[GMap::HarmDamage], 12 + 1 + 1024);
}

// The NPC's tag of -2 asks for tag 2 to be off. Turning the tag on in the overlay must hide the
// NPC at once, without entering the map again.
TEST(Overlays, ATagSetInOneHidesAnNpcInTheOther) {
    auto game = TestGame().tag_name(2, "Door open").map({"@", "...0"}).npc(0, {.tag1 = -2}).start();
    game.press(Key::F4).press(Key::Equals, 2).chord({Key::Ctrl, Key::Equals});
    EXPECT_TRUE(game.screen.shows("1  Reserved Tag") && game.screen.shows("2  Door open"));
    EXPECT_TRUE(istag(2, false));
    EXPECT_FALSE(state::npc[0].visible());

    // This picture is taken after the tag overlay is closed, so any difference from it comes from
    // the other overlay.
    const Picture without = game.press(Key::F4).screen.shown();
    game.chord({Key::Ctrl, Key::F11});
    EXPECT_FALSE(game.screen.shown().pixels == without.pixels);
}

}  // namespace
}  // namespace zyr
