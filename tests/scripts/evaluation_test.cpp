#include <limits>

#include "foundation/ownfiles/locations.h"
#include "foundation/random.h"
#include "graphics/clock.h"
#include "scripts/barescripts.h"
#include "scripts/commands/library.h"
#include "scripts/evaluator.h"
#include "support/testscreen.h"

namespace zyr {
namespace {

using namespace zs;
using Evaluation = BareScripts;

// ZYRKANTE_STEPWISE_SCRIPTS=1 runs every test of this program with each node stepped, as the debugger sees it.
const bool stepwise_everywhere = [] {
    const bool stepwise = !environment_variable("ZYRKANTE_STEPWISE_SCRIPTS").empty();
    if (stepwise) evaluate_trees_natively = false;
    return stepwise;
}();

constexpr int Lowest = std::numeric_limits<int>::min();
constexpr int Highest = std::numeric_limits<int>::max();

struct Seen {
    std::vector<int> notes;
    std::string log;
    std::vector<int> variables;
    std::vector<int> retvals;
    int scriptret = 0;

    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
    *out << testing::PrintToString(seen.notes) << " " << seen.log << " ret " << seen.scriptret << " variables "
         << testing::PrintToString(seen.variables) << " arguments " << testing::PrintToString(seen.retvals);
}

class BothWays : public BareScripts {
protected:
    // The commands that a native tree may hold, which it runs itself, are registered for the rest of the program.
    BothWays() { register_commands(variable_commands()); }
    ~BothWays() override { evaluate_trees_natively = !stepwise_everywhere; }

    static Seen run_with(bool natively, const Block& body) {
        evaluate_trees_natively = natively;
        state::global = {};
        state::heap = {};
        state::retvals = {};
        seed_random(1);
        notes.clear();  // An earlier test may have left some.
        take_log();
        Seen seen{.notes = run(body)};
        seen.log = take_log();
        seen.variables.assign(state::global.begin(), state::global.begin() + 8);
        seen.variables.insert(seen.variables.end(), state::heap.begin(), state::heap.begin() + 8);
        seen.retvals.assign(state::retvals.begin(), state::retvals.begin() + 4);
        seen.scriptret = state::scriptret;
        return seen;
    }

    static void expect_same_both_ways(const Block& body) {
        const Seen native = run_with(true, body);
        EXPECT_EQ(native, run_with(false, body));
    }
};

// Each operator on operands from variables, as a loop reads them, and on the edges of the integers.
TEST_F(BothWays, EveryOperatorGivesTheSameResultsAndErrors) {
    const Node a = local(0);
    const Node b = local(1);
    const std::pair<int, int> operands[] = {
        {7, -2},          {-7, 2},      {-7, -2},    {7, 0},       {0, 0},
        {0, -2},          {Lowest, -1}, {Lowest, 1}, {Highest, 1}, {Highest, Highest},
        {Lowest, Lowest}, {8, 3},       {-1, 4096},  {5, 4},       {2, 31},
    };
    for (int op = 0; op <= to_int(MathOp::Sqrt) + 1; ++op) {
        for (const auto& [first, second] : operands) {
            expect_same_both_ways({set(a, first), set(b, second), note(math(MathOp{op}, {a, b})), note(a), note(b)});
        }
    }
}

TEST_F(BothWays, ShortCutsLoopsAndLeftoversAgree) {
    const Node i = local(0);
    const Node j = local(1);
    const Block cases[] = {
        {note(Node(0) && note(1)), note(Node(3) && note(0)), note(Node(2) || note(3)), note(Node(0) || note(0))},
        {note(i && note(1)), set(i, -1), note(i || note(2)), note(math(MathOp::LogicalXor, {i, 0}))},
        {note(if_(1, {note(3)}) + if_(i, {}, {note(4)}) + do_({note(5)}) + while_(0, {}))},
        {for_(i, -2, 2, {note(Node(6) / i), note(Node(6) % i)}), note(i)},
        {for_(i, 1, 5, {inc(j, i), if_(j > 5, {set(i, 9)})}), note(i), note(j)},
        {for_(i, 10, 1, -3, {note(i)}), for_(global(2), 1, 3, {inc(global(3))}), note(global(3))},
        {for_(4096, 5, 3, -1, {note(1)}), set(4096, 2), inc(4097), note(dec(i, 3))},
        {while_(i < 5, {inc(i), note(math(MathOp::Random, {i, 9}))}),
         note(math(MathOp::Exponent, {i, 3}) + math(MathOp::Sqrt, {i}))},
        {note((Node(3) + 4) / 0), Node(20) + 1, cmd(NoteCommand)},
        {set(i, 2), for_(j, 1, 3, {inc(i, cmd(CommandId::ReadGlobal, j)), cmd(CommandId::WriteGlobal, j, i)})},
        {note(cmd(CommandId::CheckTag, -5) + cmd(CommandId::CheckTag, 5) + cmd(CommandId::ReadGlobal, 4096))},
        {note(Node(100) + pause() + i)},
    };
    for (const Block& body : cases) expect_same_both_ways(body);
}

// Operators on operators, and commands that read, are worked out without entering their nodes, up to a depth. An
// operand to report leaves the whole tree to be entered, and nothing of it may be done twice.
TEST_F(BothWays, NestedOperatorsAndReadingCommandsAgree) {
    using enum CommandId;
    const Node i = local(0);
    const Node j = local(1);
    const Node g = global(1);
    const Block cases[] = {
        {set(i, 4), set(j, (Node(7) + i * 3) % 5 - (i + 1) / 2), note(j), note(j - inc(i, (j + 2) * (i - 1))), note(i)},
        {set(i, 3), note((((i + 1) * (i + 2) - (i + 3)) % ((i + 4) + 1) + 1) * 2), note(i == (j + 3) * 1)},
        {set(j, 1), note(inc(i, j + (Node(5) / (j - 1)))), note(i), set(i, i * (Node(7) % (j - j))), note(i)},
        {cmd(WriteGlobal, 1, 3), set(i, cmd(ReadGlobal, 1) * 2 + cmd(CheckTag, cmd(ReadGlobal, 1))), note(i),
         note(cmd(CheckTag, Node(0) - (g + 1)) + 1)},
        {set(i, 1), note(inc(i, cmd(ReadGlobal, 4096) + 1)), note(i), note(set(j, cmd(ReadGlobal, g - 2) - 1)),
         note(j)},
        {cmd(WriteGlobal, 2, 5), note(i + (cmd(ReadGlobal, 2, 9, 8) + 1)), cmd(WriteGlobal, 7, 11),
         note(i + (cmd(ReadGlobal) + 1)), note(i + (cmd(CheckTag) + g))},
        {cmd(WriteGlobal, g, cmd(ReadGlobal, g) + cmd(CheckTag, 2)), cmd(WriteGlobal, 4096, 1), note(g)},
    };
    for (const Block& body : cases) expect_same_both_ways(body);
}

// The native evaluator leaves the upper levels of a tree with very many nodes to the stepwise one.
TEST_F(BothWays, BranchesThatTwoParentsShareGiveTheSameValue) {
    for (const bool natively : {true, false}) {
        evaluate_trees_natively = natively;
        for (const int levels : {11, 12, 13, 20}) {
            resetinterpreter();
            store(1, shared_branches(levels));
            EXPECT_EQ(run(1), (Notes{1 << levels})) << levels << (natively ? " natively" : " stepwise");
        }
    }
}

// A plain argument costs as much as any node: a block of thousands of numbers, which either evaluator takes at once,
// counts each of them towards the long run, and the script stops for it as often as so many nodes make it.
TEST_F(Evaluation, NumbersAndVariablesCountTowardsTheLongRun) {
    const Node i = local(0);
    static int looks = 0;
    const ReplacedClock clock({[] { return ++looks * 0.001; }, [](int) {}});
    for (const bool natively : {true, false}) {
        const ScopedValue native(evaluate_trees_natively, natively);
        for (const Node& leaf : {Node(7), i}) {
            looks = 0;
            run({for_(i, 1, 100, {do_(Block(4000, leaf))})});
            // Each look comes after 4096 turns, and so at least once for every 4096 of the 400,000 leaves.
            EXPECT_GE(looks, 400'000 / 4096 - 1) << (natively ? "natively" : "stepwise");
        }
    }
}

// A script that runs on without waiting still lets the player close the window, whichever way it runs and whatever
// its shape: so it ends at the request, and not by itself.
TEST_F(Evaluation, AScriptThatNeverWaitsStillEndsOnAQuitRequest) {
    const Node i = local(0);
    const Node j = local(1);
    const auto exit_status = [](bool natively, const std::string& script, const std::function<void()>& request) {
        static double now = 0;
        const ReplacedClock clock({[] { return now += 0.001; }, [](int) {}});
        const auto exiting = throw_on_exit();
        const ScopedValue evaluated_natively(evaluate_trees_natively, natively);
        request();
        std::optional<int> code;
        try {
            resetinterpreter();
            store(1, script);
            run(1);
        } catch (const ProgramExit& exit) {
            code = exit.code;
        }
        // The exit left the interpreter half way.
        state::insideinterpreter = false;
        resetinterpreter();
        notes.clear();
        reset_keyboard();
        return code;
    };
    const std::string scripts[] = {
        compile({{while_(1, {inc(i)})}}),
        compile({{for_(i, 1, 2, 0, {inc(global(1))})}}),
        compile({{while_(1, {note(i)})}}),
        compile({{for_(4096, 1, 2, {inc(i)})}}),  // The variable, which is none, reads as 0, and each turn reports it.
        compile({{for_(i, 1, 2000, Block(300, inc(j, i * 2)))}}),  // Few turns, but more than a million nodes.
        shared_branches(40),                                       // Hours of work.
    };
    for (const bool natively : {true, false}) {
        for (const std::string& script : scripts) {
            EXPECT_EQ(exit_status(natively, script, post_terminate_signal), 0);
            TestScreen screen;
            screen.chord({Key::PageUp, Key::PageDown, Key::Esc});
            EXPECT_EQ(exit_status(natively, script, [] {}), 0);
        }
    }
}

}  // namespace
}  // namespace zyr
