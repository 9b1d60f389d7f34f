/*
 * Records the keys of a short scripted game, replays them, and feeds the replay files made by
 * hand. A recording is a header followed by records: a tick in four bytes, a count in one, then a
 * key code and a state for each key that changed. Replaying must give the same keys and random
 * numbers as the recorded run, and every way of ending it must hand the keyboard back.
 */
#include "graphics/input/replay.h"

#include <gmock/gmock.h>

#include "foundation/random.h"
#include "support/testscreen.h"

namespace zyr {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

const std::string Header = "ZYRKANTEkeys" + hex_bytes("02 00 00 00  00 00 00 00 00 00 F0 3F");

// What a game would see in each tick. Like a game, it clears a key now and then, and tries to reseed.
std::vector<std::tuple<int, int, double>> play(int ticks) {
    std::vector<std::tuple<int, int, double>> seen;
    for (int tick = 0; tick < ticks; ++tick) {
        setkeys();
        mersenne_twister(unseeded_random_fraction());
        seen.emplace_back(keyval(Key::Enter), keyval(Key::Shift), random_fraction());
        // The cleared key is down at this tick in some scripts, so replayed presses have to go
        // through the same clearing as live ones.
        if (tick == 4) clearkey(Key::Enter);
    }
    return seen;
}

// A recording lasts until the program ends, so each test plays in a process of its own.
TEST(Replay, ARecordingHoldsEachChangeOfAKey) {
    in_own_process([] {
        TestScreen screen;
        // Longer than the recording will be, so bytes left over from the old file would spoil the
        // comparison below.
        make_file("run.keys", std::string(100, 'x'));
        start_recording_input("run.keys");
        screen.idle(5).hold(Key::Enter, 4);
        play(12);

        const std::string bytes = contents_of("run.keys");
        EXPECT_EQ(bytes.substr(0, 16), Header.substr(0, 16));
        // Five idle ticks pass unrecorded. Enter goes down in tick 5, is merely held from tick 6
        // and is up in tick 9; ticks 7 and 8 bring no change and have no record.
        EXPECT_EQ(bytes.substr(Header.size()),
                  hex_bytes("05 00 00 00 01 1C 03  06 00 00 00 01 1C 01  09 00 00 00 01 1C 00"));
        EXPECT_THAT(log_text(), HasSubstr("Replacing the input recording that already existed at \"run.keys\"\n"));
    });
}

TEST(Replay, GivesTheSameKeysAndRandomNumbersAndThenHandsBackTheKeyboard) {
    in_own_process([] {
        TestScreen screen;
        start_recording_input("run.keys");
        screen.idle().hold(Key::Enter, 14).hold({Key::Shift, Key::Enter}, 2);
        const auto recorded = play(18);
        start_replaying_input("run.keys");
        // Starting a replay is refused while recording, and the recording goes on undisturbed.
        EXPECT_THAT(take_log(), HasSubstr("Can't replay input because already recording input!"));
        stop_recording_input();

        // Moves the clock on by a minute, so that anything taken from the time would differ from
        // the recorded run.
        screen.pass_time(60);
        start_replaying_input("run.keys");
        EXPECT_EQ(play(18), recorded);

        // All 18 recorded ticks are used up, so this read meets the end of the file, and the keys
        // of the next tick are live again.
        setkeys();
        EXPECT_THAT(log_text(), EndsWith("The end of the input playback file was reached.\nSTOP replaying input\n"));
        screen.tick({Key::A});
        EXPECT_TRUE(key_pressed(Key::A));
    });
}

TEST(Replay, OverdueRecordsAreAllAppliedAtOnce) {
    in_own_process([] {
        TestScreen screen;
        // The records are for ticks 10, 3 and 11, out of order. The one for tick 3 is only reached
        // at tick 11, hence 3 - 11 = -8, and is applied together with the one for tick 11, so both
        // keys are new presses in the last read.
        make_file("late.keys",
                  Header + hex_bytes("0A 00 00 00 01 01 00  03 00 00 00 02 C8 01 1C 03  0B 00 00 00 01 39 03"));
        start_replaying_input("late.keys");
        for (int tick = 0; tick <= 11; ++tick) setkeys();
        EXPECT_THAT(log_text(), EndsWith("input replay late for tick 3 (-8)\n"));
        EXPECT_EQ(keyval(Key::Enter), 7);
        EXPECT_EQ(keyval(Key::Space), 7);
    });
}

TEST(Replay, ABrokenFileStopsItWithTheReason) {
    in_own_process([] {
        TestScreen screen;
        const std::pair<std::string, std::string> cases[] = {
            {"ZYRKANTEkeyz" + Header.substr(12), "No ZYRKANTEkeys header in \"bad.keys\""},
            {"ZYRKANTEkeys" + hex_bytes("03 00 00 00"),
             "Unknown zyrkey version code 3 in \"bad.keys\". Only know how to understand version 2"},
            {Header.substr(0, 20), "is cut short."},
            {Header + hex_bytes("00 00 00 00 81"), "input replay tick 0 has invalid number of keypresses 129"},
            {Header + hex_bytes("00 00"), "is cut short."},
            {Header + hex_bytes("00 00 00 00 02 1C 03"), "is cut short."},
        };
        for (const auto& [bytes, reason] : cases) {
            make_file("bad.keys", bytes);
            start_replaying_input("bad.keys");
            setkeys();
            EXPECT_FALSE(replaying_input()) << reason;
            EXPECT_FALSE(key_held(Key::Enter)) << reason;
            EXPECT_THAT(take_log(), EndsWith(reason + "\nSTOP replaying input\n"));
        }
    });
}

}  // namespace
}  // namespace zyr
