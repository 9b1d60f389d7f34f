/*
 * Checks how script files are read, refused, kept in memory and thrown out again, and how scripts
 * start and get their names. The tests store hand-made files or compiled blocks under an id, then
 * load or run them and compare the script's fields, the notes or the log. Scripts stay loaded
 * between runs, so a test that stores another file under a loaded id resets the interpreter or
 * frees the scripts first.
 */
#include "gamekit/gamebuilder.h"
#include "scripts/barescripts.h"
#include "scripts/scriptnames.h"

namespace zyr {
namespace {

using namespace zs;
using testing::HasSubstr;
using ScriptLoading = BareScripts;

std::string empty_script(int words, int vars = 0) {
    // There must be at least one word, as the first is written to; the rest stay 0.
    std::vector<int> code(words);
    code[0] = to_int(NodeKind::Flow);
    return script_file(code, vars);
}

TEST_F(ScriptLoading, ReadsHeadersOfEveryLength) {
    // The first word is the header's length in bytes, and fields beyond it take defaults. 300
    // variables are cut to 256, and 5 arguments to the 2 variables there are. The string table is
    // given in bytes from the start of the file: 14 after a header of 10 is word 2. In format 2 a
    // word has four bytes, so 16 after a header of 12 is word 1.
    const std::pair<std::vector<int>, std::array<int, 4>> cases[] = {
        // The file's words; then variables, arguments, size and string table.
        {{4, 300, 2, 0, 0}, {256, UndeclaredArgs, 3, 0}},
        {{6, 2, 5, 1, 1}, {2, 2, 2, 0}},
        {{8, 2, 1, 1, 9, 9}, {2, 1, 1, 0}},
        {{10, 0, 0, 0, 0}, {0, 0, 0, 0}},
        {{10, 0, 0, 0, 14, 0, 0, 0}, {0, 0, 3, 2}},
        {{11, 0, 0, 0, 14, 0, 0, 0}, {0, 0, 2, 0}},
        {{12, 0, 0, 2, 16, 0, 0, 0, 0, 0}, {0, 0, 2, 1}},
    };
    for (const auto& [words, expected] : cases) {
        store(1, word_bytes(words));
        const ScriptData* script = loadscript(1);
        ASSERT_TRUE(script);
        EXPECT_EQ((std::array{script->vars, script->args, script->size(), script->strtable}), expected);
        resetinterpreter();
        EXPECT_EQ(state::numloadedscr, 0);
    }
}

TEST_F(ScriptLoading, RefusesBadFiles) {
    // Format 3 is refused, and so is a string table at byte 8, which lies inside the header of 10
    // bytes.
    const std::pair<std::string, std::string> cases[] = {
        {"123456789", "script 1 corrupt (9 bytes)"},
        {word_bytes({3, 0, 0, 0, 0}), "script 1 is corrupt (header length 3)"},
        {word_bytes({40, 0, 0, 0, 0}), "script 1 is corrupt (header length 40)"},
        {word_bytes({8, 0, 0, 3, 0}), "script 1 is in an unsupported format"},
        {word_bytes({10, 0, 0, 0, 8}), "Script 1 corrupt; bad string table offset"},
        {empty_script(65537), "Script 1 exceeds maximum size by 1%"},
        {empty_script(131072), "Script 1 exceeds maximum size by 101%"},
    };
    for (const auto& [file, error] : cases) {
        store(1, file);
        EXPECT_FALSE(loadscript(1));
        EXPECT_EQ(take_log(), "Scripterr(6): " + error + "\n");
    }
}

TEST_F(ScriptLoading, AnEvictedScriptIsLoadedAgainUnlessItHasChanged) {
    run({note(1 + pause()), pause(), note(2)});
    for (int id = 2; id <= 361; ++id) {
        define(id, {});
        start_script(id, triggers::Npc);
        top_script().state = ExecState::Done;
        scriptinterpreter();
    }
    EXPECT_EQ(state::numloadedscr, 336 + 1);
    EXPECT_TRUE(top_script().scr) << "a script that keeps resuming is worth keeping";

    // A script that fills the whole budget pushes out even script 1, which is still waiting.
    // Resuming loads it again and goes on inside the expression, 1 + 5 = 6.
    store(400, empty_script(ScriptMemoryBudget));
    loadscript(400);
    EXPECT_FALSE(top_script().scr);
    EXPECT_EQ(resume(5), Notes{6});

    freescripts(0);
    define(1, {note(3)});
    EXPECT_EQ(resume(), Notes{});
    EXPECT_FALSE(script_running());
    EXPECT_THAT(log_text(), HasSubstr("script 1 has changed"));
}

TEST_F(ScriptLoading, ACallerGoesOnAfterAStartThatFailed) {
    // Script 1 and 127 runs of script 2 fill the interpreter. The call that fails leaves the last
    // sum, 127, as its value, and each of the 127 runs adds 1 to it.
    define(2, {if_(arg(0) < 200, {return_(call(2, arg(0) + 1, 0) + 1)})});
    EXPECT_EQ(run({note(call(2, 0))}), Notes{127 + 127});
    EXPECT_EQ(take_log(), "Scripterr(6): failed to load indirect script 2 [id 2], interpreter overloaded\n");

    // This one evicts its caller before it is found not to fit.
    store(3, empty_script(ScriptMemoryBudget, 256));
    // Local 254 makes each run take a large part of the script heap, so at the eighth there is no
    // room for the 256 variables of script 3. That run must still be able to note its argument, 8,
    // after its code was evicted.
    define(4, {set(local(254), 0), if_(arg(0) < 8, {call(4, arg(0) + 1)}, {call(3), note(arg(0))})});
    EXPECT_EQ(run({call(4, 1), note(9)}), (Notes{8, 9}));
    EXPECT_EQ(take_log(), "Scripterr(6): failed to load indirect script 3 [id 3], script heap overflow\n");
}

TEST_F(ScriptLoading, AScriptDoesNotStartOnTopOfItself) {
    run({pause()});
    // Script 1 is still waiting here. The refusal holds for the NPC trigger but not for the
    // timer's, and the option lifts it.
    EXPECT_EQ(runscript(1, triggers::Npc), ScriptStart::Nothing);
    EXPECT_EQ(runscript(1, triggers::Timer), ScriptStart::Started);
    set_option(GameOption::AllowDoubleTriggering, true);
    EXPECT_EQ(runscript(1, triggers::Npc), ScriptStart::Started);
}

TEST_F(ScriptLoading, TriggersAndNames) {
    GameBuilder()
        .script(5, {note(5)}, "open chest")
        .trigger(16384, 5, "chest")
        .trigger(16385, 0, "lost")
        .command_name(CommandId::SetVertSpeed, "setslicevelocityy")
        .command_name(CommandId::ChildCount, "")
        .install();
    EXPECT_EQ(run(16384), Notes{5});
    EXPECT_EQ(runscript(16385, triggers::Npc), ScriptStart::Nothing);
    EXPECT_THAT(take_log(), HasSubstr("Script lost is used but has not been imported"));

    // A trigger without a script shows its name in brackets, and one that is unknown shows its
    // bare number. A command's empty name is given as it is, while a missing one becomes cmd and
    // the number.
    EXPECT_THAT((std::array{scriptname(0), scriptname(5), scriptname(123), scriptname(16384, 1), scriptname(16385, 1),
                            scriptname(16386, 1)}),
                testing::ElementsAre("[none]", "open chest", "[id 123]", "chest", "[lost]", "16386"));
    EXPECT_THAT((std::array{commandname(437), commandname(92), commandname(500), commandname(501), commandname(436),
                            commandname(-1)}),
                testing::ElementsAre("lookupslice", "cmd92", "cmd500", "setslicevelocityy", "", "cmd-1"));
}

TEST_F(ScriptLoading, StringLiteralsStayInsideTheirTable) {
    run({literal("hello"), literal(""), pause()});
    EXPECT_EQ(script_string_literal(0), "hello");
    EXPECT_EQ(script_string_literal(3), "");
    // The text hello takes up offsets 0 to 2, so 1 points into the middle of it, and 4 lies past
    // the empty string at 3.
    for (const int offset : {-1, 1, 4}) EXPECT_FALSE(script_string_literal(offset));
    EXPECT_THAT(log_text(), HasSubstr("script corrupt: illegal string offset"));
}

}  // namespace
}  // namespace zyr
