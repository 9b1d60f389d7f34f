#include "state/playclock.h"

#include <gmock/gmock.h>

#include <span>

#include "gamedata/general.h"
#include "graphics/pacing.h"
#include "state/runsettings.h"
#include "support/testscreen.h"

namespace zyr {
namespace {

using testing::ElementsAre;

std::span<int> clock_words() {
    return std::span(state::gen).subspan(to_int(Gen::PlayDays), 4);
}

TEST(PlayClock, CountsOneSecondACallAndCarriesUpToTheLastDay) {
    TestScreen screen;
    for (const auto& [days, next_days] : {std::pair{3, 4}, {32767, 32767}}) {
        std::ranges::copy(std::array{days, 23, 59, 59}, clock_words().begin());
        screen.pass_time(10);
        playtimer();
        playtimer();
        EXPECT_THAT(clock_words(), ElementsAre(next_days, 0, 0, 0));
    }
}

TEST(PlayClock, AnAutomatedRunCountsFramesAndNotTheTimeTheyTake) {
    TestScreen screen;
    autotestmode = true;
    for (int frame = 0; frame < 100; ++frame) {
        screen.pass_time(1);
        dowait();
        playtimer();
    }
    EXPECT_THAT(clock_words(), ElementsAre(0, 0, 0, 5));
}

TEST(PlayClock, TheTextLeavesOutPartsThatAreZero) {
    EXPECT_EQ(playtime(1, 2, 0), "1 day 2 hours ");
    EXPECT_EQ(playtime(0, -1, 1), "1 minute ");
    EXPECT_EQ(playtime(0, 0, 0), "");
}

}  // namespace
}  // namespace zyr
