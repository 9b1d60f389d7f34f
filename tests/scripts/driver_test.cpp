/*
 * Checks what happens to scripts from frame to frame: waits, on-key scripts and plot timers. A
 * test plants a waiting command in script 1 and then plays frames, each of which takes in keys,
 * updates the controls and runs the interpreter, in that order. The notes that a frame returns
 * show which scripts went on in it and with what value.
 */
#include "gamedata/general.h"
#include "scripts/barescripts.h"
#include "scripts/plottimers.h"
#include "scripts/scriptdriver.h"
#include "state/caterpillar.h"
#include "state/controls.h"
#include "state/currentmap.h"
#include "state/requests.h"
#include "support/testscreen.h"

namespace zyr {
namespace {

using namespace zs;

class ScriptDriver : public BareScripts {
protected:
    // Leaves script 1 in the wait of that command. It then notes the command's value.
    static void wait_in(CommandId command, int waitarg = 0) {
        run({note(pause())});
        // The script already stands in pause, so the command is replaced both in the code and in
        // the copy of the node that the script holds.
        top_script().scr->code[top_script().ptr + 1] = top_script().cur.value = to_int(command);
        top_script().waitarg = waitarg;
    }

    Notes frame(const std::vector<Key>& keys = {}) {
        screen.tick(keys);
        control();
        interpret();
        return std::exchange(notes, {});
    }

    TestScreen screen;
};

TEST_F(ScriptDriver, AWaitStandsStillUnderAnotherScript) {
    // This script returns 5, yet the wait beneath it notes 0: the value does not leak into the
    // waiting command.
    define(2, {exit_returning(note(2) + 5)});
    wait_in(CommandId::Wait, 2);
    EXPECT_EQ(frame(), Notes{});
    start_script(2, triggers::Npc);
    EXPECT_EQ(frame(), (Notes{2, 0})) << "the wait is checked in the frame in which the other script ends";
}

TEST_F(ScriptDriver, WaitingForAllCountsNpcsOnlyWhileTheyAreSuspended) {
    state::npc[3] = {.id = 1, .xgo = 20};
    state::ygo[2] = 4;
    wait_in(CommandId::WaitForAll);
    EXPECT_EQ(frame(), Notes{});
    state::ygo[2] = 0;
    // NPC 3 keeps its xgo of 20 to the end, so the next two frames differ only in the suspension.
    set_suspended(Suspend::Npcs, true);
    EXPECT_EQ(frame(), Notes{});
    set_suspended(Suspend::Npcs, false);
    EXPECT_EQ(frame(), Notes{0});
}

TEST_F(ScriptDriver, AnAwaitedKeyGoesToTheWaitAndNotToTheOnKeyScript) {
    defaultc();
    define(2, {note(2)});
    wait_in(CommandId::WaitForKey, 99);
    EXPECT_EQ(frame(), Notes{});
    screen.tick({Key::A, Key::Z});
    // The wait has the key, so this call starts nothing. The same call starts script 2 once the
    // wait is over, and starts nothing again after a frame without keys.
    onkeyscript(2);
    interpret();
    EXPECT_EQ(std::exchange(notes, {}), Notes{to_int(Key::Z)});
    onkeyscript(2);
    EXPECT_EQ(frame(), Notes{2});
    onkeyscript(2);
    EXPECT_FALSE(script_running());
}

TEST_F(ScriptDriver, KeypadTwins) {
    screen.tick({Key::Keypad8, Key::Enter});
    EXPECT_NE(script_keyval(to_int(Key::Up)), 0);
    EXPECT_NE(script_keyval(to_int(Key::KeypadEnter)), 0);
    set_option(GameOption::DistinctKeypadKeys, true);
    EXPECT_EQ(script_keyval(to_int(Key::Up)), 0);
}

TEST_F(ScriptDriver, ATimerCountsDownInItsStringAndStartsItsScript) {
    define(2, {note(arg(0))});
    state::timers[5] = {.count = 2, .speed = 18, .trigger = 2, .st = 1};
    // A count of 2 lasts three spans of 18 ticks, showing 02, 01 and 00, so the timer goes off on
    // tick 54. Its speed then becomes -18 - 1 = -19, and its script gets the timer's number, 5.
    for (int tick = 1; tick <= 53; ++tick) {
        dotimer(TimerLevel::Map);
        ASSERT_EQ(state::plotstr[0].s, tick < 18 ? " 0: 02" : tick < 36 ? " 0: 01" : " 0: 00");
    }
    EXPECT_FALSE(script_running());
    dotimer(TimerLevel::Map);
    EXPECT_EQ(state::timers[5].speed, -19);
    EXPECT_EQ(frame(), Notes{5});
}

TEST_F(ScriptDriver, TimersInBattle) {
    state::timers[0] = {.speed = 1, .trigger = PlotTimer::GameOverTrigger};
    // Only this timer has the flag to run in battle. Timer 0 would end the game on its first tick,
    // and does so as soon as the map's timers run.
    state::timers[1] = {.count = 1, .speed = 1, .flags = PlotTimer::EndsBattle | PlotTimer::RunsInBattle};
    EXPECT_FALSE(dotimerbattle());
    EXPECT_TRUE(dotimerbattle());
    EXPECT_FALSE(state::fatal);
    dotimer(TimerLevel::Map);
    EXPECT_TRUE(state::fatal);
    EXPECT_EQ(state::abortg, Abort::Quit);
}

}  // namespace
}  // namespace zyr
