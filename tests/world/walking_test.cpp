/*
 * Checks walking, camera, wrapping and map drawing, mostly by building a tiny map from text rows,
 * starting a game on it and feeding it keys. Input moves the leader over a number of frames, and
 * the expectations then read the shared state namespace or a screen pixel. Because that state is
 * global, tests also write speeds, camera arguments and map words into it directly, then advance
 * frames to let them take effect. Positions are in pixels, with 20 to a tile.
 */
#include <gmock/gmock.h>

#include "gamedata/tilemaps.h"
#include "harness/testgame.h"
#include "party/roster.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/requests.h"
#include "ui/slices/gameslices.h"
#include "world/camera.h"
#include "world/heroes.h"
#include "world/mapgeometry.h"
#include "world/mapslices.h"

namespace zyr {
namespace {

using testing::ElementsAre;

XYPair camera() {
    return {state::mapx, state::mapy};
}

TEST(Walking, OnePressIsAWholeStepAndAWallStopsTheNext) {
    auto game = TestGame().map({"@.#"}).start();
    std::vector<int> xs;
    game.screen.press(Key::Right);
    // The comma expression advances a frame before reading x, so the first sample is 4, not 0. The
    // sixth sample repeats 20 because one press buys one step.
    for (int frame = 0; frame < 6; ++frame) xs.push_back((game.wait(), leader_pos().x));
    EXPECT_THAT(xs, ElementsAre(4, 8, 12, 16, 20, 20));

    game.hold(Key::Right, 20);
    EXPECT_EQ(game.leader_tile(), (XYPair{1, 0}));
    EXPECT_EQ(game.log(), "");
}

TEST(Walking, AWallOnEitherSideOfAnEdgeBlocksAndSoDoesTheMapsEdge) {
    // The leader starts on the tile marked 1, which stops Up, while Left is stopped by the 2 on
    // the neighbouring tile.
    auto game = TestGame().map({"..", ".@"}).walls({"00", "21"}).start();
    game.walk(Key::Up).walk(Key::Left);
    EXPECT_EQ(game.leader_tile(), (XYPair{1, 1}));
    // The map is wider than the two columns drawn, so Right succeeds. The first Up reaches row 0
    // and the map's edge absorbs the other two.
    game.walk(Key::Right).walk(Key::Up, 3);
    EXPECT_EQ(game.leader_tile(), (XYPair{2, 0}));
}

TEST(Walking, FollowersKeepATileApartAndTheCameraFollowsWithinTheMap) {
    auto game = TestGame().map({"@"}).map_size({30, 20}).option(GameOption::Caterpillar).start();
    addhero(1, 3);
    game.walk(Key::Right, 3);
    // At 4 pixels a frame, entries five apart in the trail are 20 pixels apart, which is one tile.
    EXPECT_THAT((std::array{state::catx[0], state::catx[5], state::catx[10], state::catx[15]}),
                ElementsAre(60, 40, 20, 0));
    EXPECT_TRUE(state::gam.caterp[1]->visible);
    EXPECT_FALSE(state::gam.caterp[2]->visible);
    EXPECT_EQ(camera(), (XYPair{0, 0}));

    game.walk(Key::Right, 7).walk(Key::Down, 19);
    // The leader is at x 200 and y 380. Horizontally the camera trails by 150, but vertically it
    // stops at the map height of 400 less the 200-pixel view.
    EXPECT_EQ(camera(), (XYPair{200 - 150, 400 - 200}));
}

TEST(Walking, ASpeedThatDoesNotDivideAStepStillEndsIt) {
    auto game = TestGame().map({"@"}).start();
    state::herospeed[0] = 7;
    game.walk(Key::Right);
    // Two frames cover 14 pixels and a full third would land on 21, so the last move has to be cut
    // to 6.
    EXPECT_EQ(leader_pos(), (XYPair{20, 0}));
}

TEST(Walking, AHarmTileBeyondTheWrapHurtsFlashesOnceAndKills) {
    auto game = TestGame()
                    .map({"!..............@"})
                    .map_word(GMap::EdgeMode, EdgeMode::Wrap)
                    .map_word(GMap::HarmDamage, 60)
                    .map_word(GMap::HarmFlashColor, 9)
                    .start();
    // One held frame plus four more make the 20 pixels of a step, taking x from 300 to 320, which
    // wraps to 0.
    game.hold(Key::Right, 1).wait(4);
    EXPECT_EQ(leader_pos(), (XYPair{0, 0}));
    EXPECT_EQ(state::gam.hero[0].stat.cur[Stat::Hp], 40);
    EXPECT_EQ(game.screen.pixel(160, 100), 9);
    EXPECT_NE(game.wait().screen.pixel(160, 100), 9);
    EXPECT_EQ(game.log(), "");

    // Harm applies on arrival, so the leader steps off and back on; a second 60 exceeds the 40
    // left.
    game.walk(Key::Left).walk(Key::Right);
    EXPECT_TRUE(game.over());
    EXPECT_EQ(game.screen.shown().rgb(0, 0), 0xFF0000U);
}

TEST(Camera, APanAndAGlideStopAtTheirEndsAndABadTargetIsIgnored) {
    auto game = TestGame().map({"@"}).map_size({30, 20}).start();
    const auto command = [](CameraMode mode, std::array<int, 4> arguments) {
        set_camera_mode(mode);
        // Copies four consecutive entries, so arguments omitted by a caller are written as zero.
        std::ranges::copy(arguments, &state::gen[Gen::CameraArg1]);
    };
    command(CameraMode::Pan, {to_int(DirectionCode::Right), 3, 7});
    game.wait(3);
    EXPECT_EQ(camera(), (XYPair{21, 0}));
    EXPECT_EQ(camera_mode(), CameraMode::Stopped);

    command(CameraMode::Focus, {1000, 15, 100, 10});
    game.wait(3);
    // The map is 600 pixels wide and the view 320, so x ends at 280 instead of 1000.
    EXPECT_EQ(camera(), (XYPair{280, 15}));
    EXPECT_EQ(camera_mode(), CameraMode::Stopped);

    command(CameraMode::FollowNpc, {300});
    game.wait();
    EXPECT_EQ(camera(), (XYPair{280, 15}));
}

TEST(Geometry, WrappingMapsTouchAcrossTheirEdgesAndMapsWithoutASizeDivideNothing) {
    state::gmap[GMap::EdgeMode] = to_int(EdgeMode::Wrap);
    state::mapsizetiles = {10, 10};
    EXPECT_EQ(wrapxy({-1, -21}, {200, 200}), (XYPair{199, 179}));
    // Across the edge of a 200-pixel map, 185 is only 15 from 0, whereas 170 is 30 away, more than
    // a tile.
    EXPECT_TRUE(wraptouch({0, 0}, {185, 0}));
    EXPECT_FALSE(wraptouch({0, 0}, {170, 0}));
    EXPECT_TRUE(wrapcollision({{0, 0}, {20, 0}}, {{180, 0}}));
    EXPECT_EQ(closestwrappedpos(-590, 320, 600), 10);

    // A size of zero would be a zero divisor in any wrapping modulo.
    for (const int size : {0, 1}) {
        state::mapsizetiles = {size, size};
        EXPECT_TRUE(wraptouch({5, 5}, {5, 5}));
        EXPECT_TRUE(wrapcollision({}, {}));
        EXPECT_EQ(cropposition({}, TileSize), XYPair{});
    }
}

TEST(MapSlices, LayersWalkersAndOverheadTilesAreDrawnInOrder) {
    constexpr int Roof = 20;  // A square of colour 20.
    auto game = TestGame().map({"@"}).layer(2, {"r"}, {{'r', Roof}}).start();
    EXPECT_EQ(game.screen.pixel(10, 10), Roof);

    state::gmap[GMap::WalkaboutLayer] = 8;
    state::gmap[GMap::WalkerLayering] = to_int(WalkerLayering::Together);
    refresh_map_slice();
    // Pixel 10, 10 lies in the middle of the leader's tile, so losing the roof colour there shows
    // the walker is now drawn above layer 2.
    EXPECT_NE(game.wait().screen.pixel(10, 10), Roof);
    EXPECT_EQ(state::gam.caterp[0]->parent, state::slicetable.walkabout);

    writeblock(state::maptiles[0], 0, 0, Roof + 1);
    writeblock(state::pass, 0, 0, PassBits::Overhead);
    // The overhead bit lifts even a tile of the bottom layer above the walkers.
    EXPECT_EQ(game.wait().screen.pixel(10, 10), Roof + 1);
}

}  // namespace
}  // namespace zyr
