/*
 * Walks the party up to NPCs and vehicles and checks how they move, react to use and carry the
 * party. The maps are drawn as text with tiles of 20 pixels, so the expected positions are tile
 * numbers times 20. The outcome is read from state::npc, the inventory, the tags and, for
 * vehicles, state::vstate and the leader's height in state::catz. Many checks depend on exact
 * frame counts, so changing a wait or a speed moves the expected numbers too.
 */
#include "world/npcs.h"

#include <gmock/gmock.h>

#include "gamedata/tagstore.h"
#include "gamedata/tilemaps.h"
#include "harness/testgame.h"
#include "party/inventory.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/tags.h"
#include "ui/slices/slice.h"
#include "world/textbox.h"
#include "world/vehicles.h"

namespace zyr {
namespace {

using state::npc;
using testing::ElementsAre;

// The item field is the item's number plus one, so 2 gives item 1, and countitem counts the same
// way. The usetag of 7 stands for tag 1007. Turning it on takes the NPC off the map, which shows
// as an id of -1 and no slice.
TEST(Npcs, UsingOneGivesItsItemTurnsItAndHidesItForGood) {
    auto game =
        TestGame().map({"@0"}).npc(0, {.textbox = 1, .item = 2, .usetag = 7}).item(1).textbox(1, {"Take it."}).start();
    game.walk(Key::Right).press(Key::Enter);
    EXPECT_EQ(countitem(2), 1);
    EXPECT_EQ(npc[0].dir, DirectionCode::Left);
    EXPECT_TRUE(istag(1007, false));
    EXPECT_EQ(npc[0].id, -1);
    EXPECT_EQ(npc[0].sl, nullptr);

    game.dismiss_box();
    // Using the hidden NPC, or a slot that holds none, must do nothing; a second item would show
    // that it did.
    usenpc(UseCause::Script, 0);
    usenpc(UseCause::Script, 299);
    EXPECT_EQ(countitem(2), 1);
}

TEST(Npcs, AChaserTakesTheShortWayRoundAWrappingMap) {
    // A chaser that is level with the leader steps at random, so a wall keeps the two in different rows.
    const std::string wall(30, '#');
    auto game = TestGame()
                    .map({wall, ".0............................", wall, ".............................@"})
                    .map_word(GMap::EdgeMode, EdgeMode::Wrap)
                    .npc(0, {.movetype = NPCMoveType::Chase, .speed = 4})
                    .start();
    // The chaser starts at x = 20 and the leader is at tile 29, so going left over the edge is 2
    // tiles against 28 to the right. The loop ends when x exceeds 20: a step to the right would
    // stop it at 24, while the short way wraps from 0 to 596.
    for (int frame = 0; frame < 60 && npc[0].x <= 20; ++frame) game.wait();
    EXPECT_EQ(npc[0].pos(), (XYPair{596, 20}));
}

// NPCs are numbered in the order they stand on the map, so npc[1] is the crate and npc[0] the one
// at the top. A push from the left leaves the crate at (20, 40). Pushed from below for 40 frames,
// it moves one tile and stops under the other NPC.
TEST(Npcs, APushMovesOneOnlyInItsOwnDirectionAndNotIntoAnother) {
    const NPCType crate{.speed = 4, .pushtype = NPCPushType::Up};
    auto game = TestGame().map({".1", "..", "@0", ".."}).npc(0, crate).start();
    game.walk(Key::Right).wait(5);
    EXPECT_EQ(npc[1].pos(), (XYPair{20, 40}));
    game.walk(Key::Down).walk(Key::Right).hold(Key::Up, 40);
    EXPECT_EQ(npc[1].pos(), (XYPair{20, 20}));
}

TEST(Npcs, APacerKeepsToItsZoneAndIsTurnedBackByUse) {
    auto game = TestGame()
                    .map({".", "..@"})
                    .place_npc(0, {2, 0}, DirectionCode::Left)
                    .npc(0, {.movetype = NPCMoveType::Pace, .speed = 4, .defaultzone = 3})
                    .zone(3, {".zzz"})
                    .start();
    state::catd[0] = DirectionCode::Up;
    game.wait();
    // The NPC has 12 of its 20 pixels to the left still to go, so it has covered 8. Turning back
    // makes this -8: the same 8 pixels, to the right.
    ASSERT_EQ(npc[0].xgo, 12);
    EXPECT_EQ(find_useable_npc(), 0);
    EXPECT_EQ(npc[0].xgo, -8);

    std::set<int> xs;
    // The comma operator plays the frame before x is read. Zone 3 covers columns 1 to 3, so the
    // pacer must turn at 20 and at 60.
    for (int frame = 0; frame < 60; ++frame) xs.insert((game.wait(), npc[0].x));
    EXPECT_EQ(std::pair(*xs.begin(), *xs.rbegin()), std::pair(20, 60));
}

TEST(Npcs, TouchAndStepOnActivateWithoutTheUseKey) {
    auto game = TestGame()
                    .map({"@01"})
                    .item(2)
                    .npc(0, {.item = 2, .activation = NPCActivationType::StepOn})
                    .npc(1, {.item = 3, .activation = NPCActivationType::Touch})
                    .start();
    // After the first step the leader stands on one NPC and next to the other, and being next to
    // it is not yet a touch. The second step bumps into that one, which gives its item and keeps
    // the leader where it was.
    game.walk(Key::Right);
    EXPECT_EQ(std::pair(countitem(2), countitem(3)), std::pair(1, 0));
    game.walk(Key::Right);
    EXPECT_EQ(std::pair(countitem(2), countitem(3)), std::pair(1, 1));
    EXPECT_EQ(game.leader_tile(), (XYPair{1, 0}));
}

// Takes the phase by reference, so the loop sees the flag change as frames are played. At least
// one height is always noted, and the last is from the frame that ended the phase. The limit of 20
// keeps a phase that never ends from hanging the test.
std::vector<int> heights_while(RunningGame& game, const bool& phase) {
    std::vector<int> heights;
    do heights.push_back((game.wait(), state::catz[0]));
    while (phase && heights.size() < 20);
    return heights;
}

TEST(Vehicles, AFlierRisesFallsAndRisesAgainOverATileThatRefusesIt) {
    const VehicleData balloon{
        .speed = 3, .riding_tag = 9, .dismount_to = VehicleTileRule::NotA, .elevation = 10, .pass_walls = true};
    auto game = TestGame().map({"@0~."}).npc(0, {.vehicle = 1}).vehicle(0, balloon).start();
    game.walk(Key::Right).hold(Key::Enter, 1).wait();
    EXPECT_THAT(heights_while(game, state::vstate.rising), ElementsAre(4, 7, 9, 10));
    EXPECT_TRUE(istag(9, false));

    // The vehicle's speed of 3 moves the party 10 pixels a frame, so two frames cover the tile.
    // The balloon is now over the tile it may not land on.
    game.hold(Key::Right, 1).wait();
    EXPECT_EQ(npc[0].pos(), (XYPair{40, 0}));
    game.hold(Key::Enter, 1);
    EXPECT_THAT(heights_while(game, state::vstate.falling), ElementsAre(9, 8, 7, 5, 2, 0));
    // Reaching height 0 is not enough to get off here: the tile refuses, and the balloon climbs
    // back to 10. On the next tile the same key ends the ride and restores the walking speed of 4.
    game.wait(5);
    EXPECT_EQ(state::catz[0], 10);

    game.walk(Key::Right).press(Key::Enter).wait(6);
    EXPECT_FALSE(state::vstate.active || istag(9, false));
    EXPECT_EQ(state::herospeed[0], 4);
    EXPECT_EQ(game.log(), "");
}

TEST(Vehicles, ThePartyBoardsAcrossTheWrapAndWalksOffThroughWalls) {
    const VehicleData boat{.speed = 4, .dismount_ahead = true, .pass_walls_while_dismounting = true};
    auto game = TestGame()
                    .map({"@............................0", ".............................#"})
                    .map_word(GMap::EdgeMode, EdgeMode::Wrap)
                    .npc(0, {.vehicle = 1})
                    .vehicle(0, boat)
                    .start();
    game.walk(Key::Left).press(Key::Enter).wait(3);
    EXPECT_TRUE(party_is_aboard());
    EXPECT_EQ(game.leader_tile(), (XYPair{29, 0}));
    EXPECT_FALSE(state::gam.caterp[0]->visible);

    // The wall keeps the boat from moving down but lets the party turn that way. Dismounting then
    // puts the leader on the wall's tile, while the boat stays at 29 * 20 = 580.
    game.walk(Key::Down).press(Key::Enter).wait(8);
    EXPECT_FALSE(state::vstate.active);
    EXPECT_EQ(game.leader_tile(), (XYPair{29, 1}));
    EXPECT_EQ(npc[0].pos(), (XYPair{580, 0}));
}

}  // namespace
}  // namespace zyr
