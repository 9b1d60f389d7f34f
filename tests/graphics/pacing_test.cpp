/*
 * Measures how long frames last when setwait sets a deadline and dowait sleeps until it. Deadlines
 * build on earlier ones, so the fixture plays one empty frame first to give each test the same
 * starting point.
 */
#include "graphics/pacing.h"

#include <gmock/gmock.h>

#include "graphics/clock.h"
#include "support/testscreen.h"

namespace zyr {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;

// A wait ends within one short sleep after its deadline.
auto about(double milliseconds) {
    return DoubleNear(milliseconds, 1.5);
}

struct Pacing : testing::Test {
    TestScreen screen;

    Pacing() { frame(0); }
    // Speed control is a global setting and would stay off for later tests.
    ~Pacing() override { enable_speed_control(true); }

    // Plays a frame of 55 ms, and returns how many it really took.
    double frame(int work_milliseconds) {
        const double start = timer();
        setwait(55);
        screen.pass_time(work_milliseconds / 1000.0);
        dowait();
        return (timer() - start) * 1000;
    }
};

TEST_F(Pacing, FramesKeepTheirLengthWithoutDrifting) {
    double total = 0;
    for (int i = 0; i < 100; ++i) total += frame(10);
    EXPECT_THAT(total, about(5500));
}

TEST_F(Pacing, TimeLostInASlowFrameIsNotMadeUp) {
    const std::vector lengths{frame(200), frame(10), frame(10), frame(10)};
    // The slow frame overran by 200 - 55 = 145 ms. Were that made up, all three later frames would
    // last only their 10 ms of work.
    EXPECT_THAT(lengths, ElementsAre(about(200), about(17), about(55), about(55)));
}

TEST_F(Pacing, TheDeadlineIsNeverMoreThanAFrameAndAHalfAway) {
    setwait(55);
    // Two calls of setwait would add up to 110 ms, but the deadline is cut to 1.5 * 55 = 82.5.
    EXPECT_THAT(frame(0), about(82.5));
}

TEST_F(Pacing, TheSecondDeadlinePassesAtItsOwnRate) {
    int passed = 0;
    for (int i = 0; i < 100; ++i) {
        setwait(20, 200);
        passed += dowait() ? 1 : 0;
    }
    // 100 frames of 20 ms make 2000 ms, which holds ten periods of 200.
    EXPECT_NEAR(passed, 10, 1);
}

TEST_F(Pacing, WithoutSpeedControlTicksAreOnlyCounted) {
    // The fixture's frame has used up its setwait, so this call has none.
    dowait();
    EXPECT_THAT(take_log(), testing::EndsWith("dowait called without setwait\n"));

    enable_speed_control(false);
    const int ticks = get_tickcount();
    EXPECT_EQ(frame(0), 0);
    EXPECT_TRUE(dowait());
    EXPECT_EQ(get_tickcount(), ticks + 2);
    EXPECT_EQ(log_text(), "");
}

}  // namespace
}  // namespace zyr
