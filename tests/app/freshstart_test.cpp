// Each test begins as it would in a process of its own, whatever the tests before it in the same process left.

#include <gmock/gmock.h>

#include "gamedata/general.h"
#include "graphics/clock.h"
#include "graphics/pacing.h"
#include "harness/testgame.h"
#include "state/controls.h"

namespace zyr {
namespace {

// It leaves behind what a battle that ends with Esc held leaves, so without the fresh start its second run would fail
// (--gtest_repeat=2), as would any later test that leans on the clock, the controls or the game's data.
TEST(FreshStart, FindsTheClockTheControlsAndTheGameDataAsANewProcessHasThem) {
    EXPECT_EQ(get_tickcount(), 0);
    EXPECT_EQ(state::carray, decltype(state::carray){});
    EXPECT_EQ(state::gen, decltype(state::gen){});

    double first_reading = 0;
    auto game = TestGame().word(Gen::StartMoney, 50).start([&](TestScreen&) { first_reading = timer(); });
    EXPECT_EQ(first_reading, TestScreen::FirstReading);

    game.wait(3);
    state::carray[ControlSlot::Cancel] = KeyDown;
}

}  // namespace
}  // namespace zyr
