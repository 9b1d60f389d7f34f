// A damaged script whose nodes lead back into themselves is refused when it is read, before it can nest without end.

#include "scripts/barescripts.h"
#include "scripts/scriptcache.h"

namespace zyr {
namespace {

using ScriptTrees = BareScripts;

constexpr int Flow = to_int(NodeKind::Flow);
constexpr int Number = to_int(NodeKind::Number);
constexpr int Command = to_int(NodeKind::Command);
constexpr int Do = to_int(zyr::Flow::Do);
constexpr int Note = 14;  // The note command of the bare scripts.

TEST_F(ScriptTrees, ANodeInsideItselfIsRefusedAndNamesTheScript) {
    const std::pair<std::vector<int>, int> cases[] = {
        // The code words, and the node that is met again.
        {{Flow, Do, 1, 0}, 0},
        {{Flow, Do, 2, 6, 8, 0, Number, 1, Command, Note, 1, 0}, 0},
        {{Flow, Do, 1, 4, Command, Note, 1, 8, Flow, Do, 1, 4}, 4},
        {{Flow, Do, 1, 4, Flow, Do, 2, 9, 4, Number, 7}, 4},
    };
    for (const auto& [code, node] : cases) {
        store(1, zs::script_file(code));
        EXPECT_FALSE(loadscript(1));
        EXPECT_EQ(take_log(), fmt::format("Scripterr(6): script [id 1] corrupt: node {} lies inside itself\n", node));
        EXPECT_EQ(runscript(1, triggers::Npc), ScriptStart::Failed);
        EXPECT_FALSE(script_running());
        take_log();
    }
}

TEST_F(ScriptTrees, SharedBranchesAndNodesThatNoRunEntersAreNoLoop) {
    const std::vector<int> codes[] = {
        // One note node is the argument of the root twice.
        {Flow, Do, 2, 5, 5, Command, Note, 1, 9, Number, 3},
        // A number's argument count and arguments are never read.
        {Flow, Do, 1, 4, Number, 0, 1, 0},
        // The loop lies in nodes that the root does not lead to.
        {Flow, Do, 0, Flow, Do, 1, 3},
        // A missing node is the evaluator's to report.
        {Flow, Do, 1, 99},
    };
    for (const auto& code : codes) {
        store(1, zs::script_file(code));
        EXPECT_TRUE(loadscript(1));
        resetinterpreter();
    }
    store(1, zs::script_file(codes[0]));
    EXPECT_EQ(run(1), (Notes{3, 3}));
}

}  // namespace
}  // namespace zyr
