/*
 * Feeds keys to the script error screen, the debugger and the overlay, and checks the text they
 * show and the state in which the script is left. Keys, pauses and checks are queued on a
 * TestScreen first, and the script that runs afterwards uses them up while a screen is open. A
 * queue for the error screen or the debugger therefore comes before the run and ends with a key
 * that lets the script go on.
 */
#include <cstdlib>

#include "foundation/fileutil.h"
#include "harness/testgame.h"
#include "scripts/barescripts.h"
#include "scripts/scriptchecks.h"
#include "scripts/scriptwatch.h"
#include "scripts/statementtext.h"
#include "state/currentmap.h"
#include "support/testscreen.h"

namespace zyr {
namespace {

using namespace zs;
using testing::ElementsAre;

class ScriptScreens : public BareScripts {
protected:
    ScriptScreens() {
        GameBuilder().install();
        err_suppress_lvl = 0;
        screen.leisurely();
    }

    void expect_to_see(const std::vector<std::string>& texts) {
        // The queued step runs after this call has returned, so it keeps its own copy of the
        // texts.
        screen.idle(4).then([this, texts] {
            for (const std::string& text : texts) EXPECT_TRUE(screen.shows(text)) << text;
        });
    }

    // Opens the debugger on script 1, and gives the statement at which it stands after each key.
    std::vector<std::string> stops_after(const std::vector<Key>& keys) {
        std::vector<std::string> stops;
        for (const Key key : keys)
            screen.press(key).idle().then([&] { stops.push_back(scriptstate(state::nowscript)); });
        // Esc, queued last, closes the debugger, so that scriptinterpreter can return with the
        // watch off.
        screen.press(Key::Esc);
        start_script(1, triggers::Npc);
        state::scrwatch.mode = WatchMode::Stopped;
        breakpoint(BreakSpot::Frame);
        scriptinterpreter();
        EXPECT_FALSE(state::scrwatch.on());
        return stops;
    }

    TestScreen screen;
    LeavesGame left;
};

TEST_F(ScriptScreens, AnErrorShowsItsCallChain) {
    define(2, {call(77), note(1)});
    // The division by zero has level 5 and stays silent, while the missing script 77 has level 6
    // and opens the screen. Choosing level 6 there also silences the second error of the same
    // call, so one screen is all that needs keys.
    err_suppress_lvl = 5;
    expect_to_see({"Script Error!", "Script data may be corrupt or", "script id 77 does not exist", "[id 1] -> [id 2]",
                   "Set error suppression level to 6", "Enter debugger"});
    screen.press(Key::Down).press(Key::Enter);
    EXPECT_EQ(run({Node(1) / 0, call(2)}), Notes{1});
    EXPECT_EQ(err_suppress_lvl, 6);
}

TEST_F(ScriptScreens, SuppressingASourceSilencesOnlyThatPlace) {
    // This choice silences 1/0 from the loop's first turn on. Turns 2 and 3 pass without a screen,
    // and the next one is for 2/0.
    screen.press(Key::Down, 3).press(Key::Enter);
    expect_to_see({"division by zero: 2/0"});
    screen.press(Key::Esc);
    run({for_(local(0), 1, 3, {Node(1) / 0}), Node(2) / 0});
    EXPECT_TRUE(screen.script_finished());
}

TEST_F(ScriptScreens, AnErrorFailsAnAutomatedRun) {
    // The program ends inside the error screen, so this runs in a child process, as the program would have ended.
    const auto fail = [] {
        autotestmode = true;
        orig_dir = ".";
        try {
            scripterr("trouble", ErrorLevel::Bound);
        } catch (const ProgramExit& exit) {
            std::_Exit(exit.code);
        }
        // Reached only if the error returns; the success code then fails the expectation below.
        std::_Exit(EXIT_SUCCESS);
    };
    EXPECT_EXIT(fail(), testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_TRUE(isfile("checkpoint00000.bmp"));
}

TEST_F(ScriptScreens, TheDebuggerShowsVariablesAndStrings) {
    define(2, {set(local(0), 42), switch_(1, {1, do_({arg(0) / 0})})});
    state::global[4095] = 7;
    state::plotstr[3].s = "hello";
    screen.press(Key::Up).press(Key::Enter).press(Key::V);
    expect_to_see({"Called #2", "1 arguments and 1 local variables:", "arg0=6", "var0=42",
                   "do(switch(1) case() do(divide(arg0,0)"});
    screen.press(Key::PageDown);
    expect_to_see({"Has no variables", "do([id 2](6)"});
    screen.press(Key::V).press(Key::Equals, 200);
    expect_to_see({"4036=0", "4095=7"});
    screen.press(Key::V);
    expect_to_see({"3: hello"});
    screen.press(Key::V);  // Back to the first panel, which the debugger keeps for the next time that it opens.
    screen.press(Key::F10);
    run({call(2, 6)});
    EXPECT_TRUE(screen.script_finished());
}

TEST_F(ScriptScreens, AStepStopsOnceForEachTestOfALoop) {
    define(1, {for_(global(1), 1, 2, {}), pause()});
    // The text closes the statement at which the script stands and leaves those around it open, so
    // the for is closed at its test and open at its body. The values 1, 2 and 3 are tested and 3
    // ends the loop: three tests and two bodies, after one stop at the root.
    const std::string test = "do(for(global1,1,2,1,do())";
    const std::string body = "do(for(global1,1,2,1,do()";
    EXPECT_THAT(stops_after(std::vector(6, Key::S)), ElementsAre("do(for(...),cmd36())", test, body, test, body, test));
}

TEST_F(ScriptScreens, SteppingIntoAndOutOfCalls) {
    define(1, {note(call(2) + 1), pause()});
    define(2, {return_(3)});
    EXPECT_THAT(stops_after({Key::N, Key::N, Key::U}),
                ElementsAre("do(return(...))", "do(cmd14(add([id 2]()", "do(cmd14(add([id 2](),1)"));
}

TEST_F(ScriptScreens, SteppingOverACallAndRunningBackToTheCaller) {
    define(1, {call(2, 1), call(2, 2), note(4), pause()});
    define(2, {note(3)});
    // PageDown only selects the caller, so the script still stands in script 2 until W runs back
    // to the selected one. F passes over calls without a stop inside script 2.
    EXPECT_THAT(
        stops_after({Key::N, Key::PageDown, Key::W, Key::F, Key::F, Key::F}),
        ElementsAre("do(cmd14(...))", "do(cmd14(...))", "do([id 2](1)", "do([id 2](2)", "do([id 2](2)", "do(cmd14(4)"));
}

TEST(ScriptWatcher, TheOverlayLetsTheGameRunAndTheDebuggerGivesItAFrameForEachKey) {
    auto game = TestGame().script(1, {while_(1, {inc(global(1)), cmd(Cmd::Wait, 1)})}, "ticker").start();
    start_script(1, triggers::Npc);
    game.press(Key::F10);
    EXPECT_TRUE(game.screen.shows("0 ticker"));
    EXPECT_EQ(state::global[1], 2);

    // Ten idle ticks in the debugger leave the counter at 3. P and two Spaces then give the script
    // one turn each, which makes 6.
    game.screen.press(Key::F10).idle(10).then([] { EXPECT_EQ(state::global[1], 3); });
    game.screen.leisurely().press(Key::P).press(Key::Space, 2).idle(10);
    game.screen.then([] { EXPECT_EQ(state::global[1], 6); }).press(Key::Esc);
    game.play();
    EXPECT_FALSE(state::scrwatch.on());
}

TEST_F(BareScripts, NpcReferences) {
    state::npcs.resize(6);
    // An id is stored plus one, so 6 means id 5. Copy 1 of it is index 7, because the -6 at index
    // 4 is not counted. A negative reference names an index instead: -300 is index 299, and -5 is
    // index 4, whose -6 still resolves to id 5.
    state::npc[2].id = state::npc[7].id = 6;
    state::npc[4].id = -6;
    EXPECT_EQ(getnpcref(5, 1), 7);
    EXPECT_EQ(getnpcref(-300), 299);
    EXPECT_EQ(getnpcref(-301), std::nullopt);
    EXPECT_EQ(get_valid_npc_id(-5, ErrorLevel::Bound), 5);
    EXPECT_EQ(log_text(), "");

    EXPECT_FALSE(valid_hero_party(41));
    run({pause()});
    EXPECT_FALSE(get_valid_npc(-1, ErrorLevel::BadOperation));
    EXPECT_EQ(log_text(),
              "Scripterr(4): invalid hero party slot 41\n"
              "Scripterr(5): cmd36: invalid npc reference -1 (maybe the NPC was deleted?)\n");
}

}  // namespace
}  // namespace zyr
