// What a frame of map mode does beyond moving the walkers: pacing, random battles, death and the debugging keys.

#include <gmock/gmock.h>

#include "foundation/file.h"
#include "graphics/clock.h"
#include "graphics/pacing.h"
#include "harness/testgame.h"
#include "state/currentmap.h"
#include "state/partytables.h"
#include "state/requests.h"
#include "state/scriptvalues.h"

namespace zyr {
namespace {

using testing::AllOf;
using testing::Ge;
using testing::Le;

TEST(MapFrame, Lasts55MillisecondsAndOpensNoFile) {
    auto game = TestGame().map({"@.......", "...0...."}).npc(0, {.movetype = NPCMoveType::Pace, .speed = 4}).start();
    game.wait(3);
    const ScopedValue hook(slots::open_hook, [](std::string_view name, bool /*writable*/) {
        ADD_FAILURE() << "opened " << name;
        return false;
    });
    const double start = timer();
    game.hold(Key::Right, 20);
    EXPECT_NEAR(timer() - start, 20 * 0.055, 0.01);
    EXPECT_EQ(game.leader_tile(), (XYPair{4, 0}));
}

TEST(RandomBattle, AScriptInItsPlaceIsToldTheFormationAndTheSet) {
    using namespace zs;
    auto game = TestGame()
                    .map({"@**"})
                    .formation(3, {0})
                    .formation_set(0, 200, {3})
                    .map_word(GMap::InsteadOfBattleScript, 1)
                    .script(1, {inc(global(0)), set(global(1), arg(0)), set(global(2), arg(1))})
                    .start();
    set_suspended(Suspend::RandomEnemies, true);
    game.walk(Key::Right).wait(2);
    EXPECT_EQ(state::global[0], 0);

    set_suspended(Suspend::RandomEnemies, false);
    game.walk(Key::Right).wait(2);
    EXPECT_GE(state::global[0], 1);
    EXPECT_EQ(state::global[1], 3);
    EXPECT_EQ(state::global[2], 1);
}

TEST(RandomBattle, AnEmptySetOnlyRestartsTheCountdown) {
    auto game = TestGame().map({"@*"}).formation_set(0, 200, {}).start();
    game.walk(Key::Right);
    EXPECT_THAT(state::gam.random_battle_countdown, AllOf(Ge(40), Le(159)));
    EXPECT_EQ(state::lastformation, -1);
}

TEST(Death, FadesToRedAndEndsTheGame) {
    auto game = TestGame().start();
    state::fatal = true;
    EXPECT_TRUE(game.wait().over());
    EXPECT_EQ(game.screen.shown().rgb(0, 0), 0xFF0000);
}

TEST(DebugKeys, QuickLoadWaitsForAQuickSaveAndTellsTheLoadScript) {
    auto game =
        TestGame().map({"@..."}).script(1, {zs::set(zs::global(0), zs::arg(0))}).word(Gen::LoadGameScript, 1).start();
    game.walk(Key::Right).press(Key::F3);
    EXPECT_EQ(game.leader_tile(), (XYPair{1, 0}));
    EXPECT_TRUE(slot_occupied(0));

    game.press(Key::F2).walk(Key::Right, 2).press(Key::F3).wait();
    EXPECT_EQ(game.leader_tile(), (XYPair{1, 0}));
    EXPECT_EQ(state::global[0], -1);
}

TEST(DebugKeys, TheFrameLengthStaysWithinItsLimits) {
    const ScopedValue frame_length(speedcontrol);  // It lasts from game to game.
    auto game = TestGame().start();
    for (const auto& [key, limit] : {std::pair{Key::Equals, 10}, std::pair{Key::KeypadMinus, 160}}) {
        for (int press = 0; press < 160; ++press) game.chord({Key::Ctrl, key});
        EXPECT_EQ(speedcontrol, limit);
        EXPECT_TRUE(game.screen.shows(std::to_string(limit)));
    }
}

TEST(DebugKeys, TheCameraGoesDownThePartyAndBackToTheLeader) {
    auto game = TestGame().start();
    for (const int entry : {5, 10, 15, 0}) {
        game.press(Key::F7);
        EXPECT_EQ(state::gen[Gen::CameraArg1], entry);
    }
}

}  // namespace
}  // namespace zyr
