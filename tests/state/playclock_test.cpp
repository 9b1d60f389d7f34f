#include "state/playclock.h"

#include <gmock/gmock.h>

#include <span>

#include "gamedata/general.h"
#include "graphics/pacing.h"
#include "state/runsettings.h"
#include "support/testfiles.h"
#include "support/testscreen.h"

namespace zyr {
namespace {

using testing::ElementsAre;

std::span<int> clock_words() {
    return std::span(state::gen).subspan(to_int(Gen::PlayDays), 4);
}

// The clock words and the automated mode are put back afterwards.
class PlayClock : public testing::Test {
protected:
    TestScreen screen;

private:
    ScopedValue<decltype(state::gen)> gen_{state::gen};
    ScopedValue<bool> mode_{autotestmode};
};

TEST_F(PlayClock, CountsOneSecondACallAndCarriesUpToTheLastDay) {
    for (const auto& [days, next_days] : {std::pair{3, 4}, {32767, 32767}}) {
        std::ranges::copy(std::array{days, 23, 59, 59}, clock_words().begin());
        screen.pass_time(10);
        playtimer();
        playtimer();
        EXPECT_THAT(clock_words(), ElementsAre(next_days, 0, 0, 0));
    }
}

TEST_F(PlayClock, AnAutomatedRunCountsFramesAndNotTheTimeTheyTake) {
    autotestmode = true;
    const auto frame = [&] {
        screen.pass_time(1);
        dowait();
        playtimer();
    };
    // The clock goes on from where earlier play left it, so the count starts just after a second has been counted.
    constexpr int FramesInASecond = 19;
    const int seconds = state::gen[Gen::PlaySeconds];
    for (int frames = 0; frames < FramesInASecond && state::gen[Gen::PlaySeconds] == seconds; ++frames) frame();
    ASSERT_NE(state::gen[Gen::PlaySeconds], seconds);
    std::ranges::fill(clock_words(), 0);

    for (int frames = 0; frames < 100; ++frames) frame();
    EXPECT_THAT(clock_words(), ElementsAre(0, 0, 0, 5));
}

// A game played before, in the same run, has left the clock half way through a second, and its clock read later.
TEST_F(PlayClock, ANewGameCountsItsFirstSecondFromItsOwnStart) {
    screen.pass_time(5.5);
    playtimer();
    restart_play_clock();
    std::ranges::fill(clock_words(), 0);

    screen.pass_time(0.9);
    playtimer();
    EXPECT_THAT(clock_words(), ElementsAre(0, 0, 0, 0));
    screen.pass_time(0.1);
    playtimer();
    EXPECT_THAT(clock_words(), ElementsAre(0, 0, 0, 1));
}

TEST_F(PlayClock, TheTextLeavesOutPartsThatAreZero) {
    EXPECT_EQ(playtime(1, 2, 0), "1 day 2 hours ");
    EXPECT_EQ(playtime(0, -1, 1), "1 minute ");
    EXPECT_EQ(playtime(0, 0, 0), "");
}

}  // namespace
}  // namespace zyr
