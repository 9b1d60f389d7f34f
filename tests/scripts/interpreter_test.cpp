/*
 * Runs small compiled trees and compares the values they note, the errors they log and the state
 * they leave behind. It covers flow, operators, calls, waits that are interrupted by another
 * script, and code that is damaged. A final test steps through random trees to check that the
 * value stack never goes below empty and is empty again when a script is done.
 */
#include <limits>
#include <random>

#include "scripts/barescripts.h"
#include "scripts/evaluator.h"
#include "scripts/statementtext.h"

namespace zyr {
namespace {

using namespace zs;
using testing::HasSubstr;
using Interpreter = BareScripts;

constexpr int Lowest = std::numeric_limits<int>::min();

TEST_F(Interpreter, RunsEveryFlowConstructInBothWordSizes) {
    const Node i = local(0);
    const Node j = local(1);
    // The values 4 and 5 share the second block, and 5 has another block of its own after it,
    // which is reached only when the second one ends in continue_.
    const auto pick = [](int value, Block second) {
        return switch_(value, {3, do_({note(30)}), 4, 5, do_(std::move(second)), 5, do_({note(51)})}, {note(99)});
    };
    // A for leaves its variable one step past the end, so 1 to 3 leaves 4, and it reads its limit
    // once, so setting j to 0 does not shorten it. A step of 0 repeats until a break. break_(i)
    // leaves i constructs: with i at 1 it leaves the while and 0 is noted, with i at 2 it leaves
    // the for as well. An if that is used as a value gives 0.
    const std::pair<Block, Notes> cases[] = {
        {{if_(1, {note(1)}, {note(2)}), note(if_(0, {note(3)}, {note(-4)}))}, {1, -4, 0}},
        {{for_(i, 1, 3, {note(i)}), note(i)}, {1, 2, 3, 4}},
        {{for_(global(9), 3, 1, -1, {note(global(9))})}, {3, 2, 1}},
        {{set(j, 5), for_(i, 1, j, {note(i), inc(i), set(j, 0)})}, {1, 3, 5}},
        {{for_(i, 5, 1, 0, {if_(j == 2, {break_()}), inc(j), note(i)})}, {5, 5}},
        {{while_(i < 4, {inc(i), if_(i == 2, {continue_()}), note(i)})}, {1, 3, 4}},
        {{for_(i, 1, 3, {while_(1, {note(i), break_(i)}), note(0)}), note(9)}, {1, 0, 2, 9}},
        {{do_({inc(i), note(i), if_(i < 3, {continue_()})})}, {1, 2, 3}},
        {{pick(5, {note(50)}), pick(4, {note(50)}), pick(7, {})}, {50, 50, 99}},
        {{pick(5, {note(50), continue_(), note(0)})}, {50, 51}},
        {{for_(i, 1, 3, {pick(4, {note(i), break_(2)})}), pick(4, {break_(), note(0)}), note(9)}, {1, 9}},
        {{note(i && note(1)), note(Node(7) || note(2)), note(Node(7) && 8), note(i || note(3))}, {0, 1, 1, 3, 0}},
        {{note(1), note(2 + switch_(exit_(), {})), note(3)}, {1}},
        {{note(1), continue_(), note(2)}, {1}},
        {Block(3000, note(1)), Notes(3000, 1)},
    };
    for (const int version : {0, 2}) {
        for (const auto& [body, expected] : cases) {
            EXPECT_EQ(run(body, version), expected);
            // This must hold even where exit_ or break_ left an expression half worked out.
            EXPECT_EQ(state::scrst.pos, 0);
            EXPECT_FALSE(script_running());
        }
    }
    EXPECT_EQ(log_text(), "");
}

TEST_F(Interpreter, Operators) {
    using enum MathOp;
    // Results wrap to 32 bits: 3^21 is 10460353203, and less 2 * 2^32 that is 1870418611. A power
    // as large as 9^99 gives Lowest instead. Division cuts towards zero, the remainder takes the
    // sign of its first operand, and Lowest / -1, which C++ leaves undefined, gives Lowest. The
    // root of 8 is rounded to 3. SetVar gives its value even when the write is refused.
    const struct {
        MathOp op;
        int a, b, result;
        std::string_view error;
    } cases[] = {
        {Divide, 7, -2, -3},
        {Mod, -7, 2, -1},
        {Divide, Lowest, -1, Lowest},
        {Mod, Lowest, -1, 0},
        {Exponent, 2, -1, 0},
        {Exponent, 3, 21, 1870418611},
        {Exponent, 9, 99, Lowest},
        {Sqrt, 8, 0, 3},
        {Subtract, Lowest, 1, ~Lowest},
        {Abs, Lowest, 0, Lowest},
        {Sign, -9, 0, -1},
        {Xor, 6, 3, 5},
        {LogicalXor, 6, 3, 0},
        {Random, 5, 4, 5},
        {Inc, 1, 5, 0},
        {Divide, 3, 0, 0, "(5): division by zero: 3/0"},
        {Mod, 3, 0, 0, "(5): division by zero: 3,mod,0"},
        {Exponent, 0, -2, 0, "(5): Tried to take negative power of zero, 0^-2"},
        {Sqrt, -1, 0, 0, "(5): Tried to take squareroot of -1"},
        {SetVar, 4096, 8, 8, "(5): Cannot write global 4096. Out of range"},
        {MathOp{26}, 0, 0, 0, "(6): unsupported math function id 26"},
    };
    for (const auto& [op, a, b, result, error] : cases) {
        EXPECT_EQ(run({note(math(op, {a, b}))}), Notes{result}) << to_int(op);
        EXPECT_EQ(take_log(), error.empty() ? "" : "Scripterr" + std::string(error) + "\n");
    }
}

TEST_F(Interpreter, WhatIsLeftOverShowsThrough) {
    // The failed division leaves the last result in place, the 7 of the addition. The note command
    // without an argument then reads the first operand left by the last addition, 20, and not its
    // sum.
    EXPECT_EQ(run({note((Node(3) + 4) / 0), Node(20) + 1, cmd(NoteCommand)}), (Notes{7, 20}));
}

TEST_F(Interpreter, CallsPassArgumentsAndReturnValues) {
    // return_ only sets the value, so the script runs on and notes -1 before its caller gets 100 +
    // 4 * 2 = 108. exit_returning in script 3 ends it at once, from inside the loop. A call of id
    // 0 gives 0 without an error.
    define(2, {note(arg(0)), note(local(0)), return_(arg(0) * 2), note(-1)});
    define(3, {for_(local(0), 1, 9, {exit_returning(7)}), note(-1)});
    EXPECT_EQ(run({note(100 + call(2, 4, 5)), note(call(3)), note(1 + call(0, 6)), note(2 + call(77, 6))}),
              (Notes{4, 0, -1, 108, 7, 1, 2}));
    EXPECT_EQ(log_text(),
              "Scripterr(6): script id 77 does not exist\nScripterr(6): Failed to load indirect script 77 [id 77]\n");
}

TEST_F(Interpreter, AWaitingExpressionSurvivesAnInterruption) {
    define(2, {set(local(0), 8), pause(), note(local(0))});
    // Script 1 stops with 100 already on the stack, and script 2 then runs on top of it with a
    // local 0 of its own. Once script 2 has ended, script 1 still finds its values: 100 + 20 + 5 =
    // 125.
    EXPECT_EQ(run({set(local(0), 5), note(Node(100) + pause() + local(0))}), Notes{});
    EXPECT_EQ(run(2), Notes{});
    EXPECT_EQ(scriptstate(0), "do(cmd14(add(add(100,cmd36()");
    EXPECT_EQ(resume(), Notes{8});
    EXPECT_EQ(state::wantimmediate, WantImmediate::Again);
    EXPECT_EQ(resume(20), Notes{125});
}

TEST_F(Interpreter, DamagedCodeStopsAllScripts) {
    const auto with = [](const Node& statement) { return compile({{statement, note(1)}}); };
    const std::pair<std::string, std::string_view> cases[] = {
        {script_file({}), "(6): The statement at 0 lies outside"},
        {script_file({1, 0, 0}), "(6): Root script command not flow, but 1"},
        {script_file({2, 0, 1, 40}), "(6): The statement at 40 lies outside"},
        {script_file({2, 0, 1, 4, 5, 6, -1}), "(6): The statement at 4 lies outside"},
        {with({NodeKind::Noop, 0}), "(6): Illegal statement type 0"},
        {with({NodeKind{9}, 3}), "(6): illegal kind 9 3 in stnext"},
        {with(global(4096)), "(5): Illegal global variable id 4096"},
        {with({NodeKind::Local, 3000}), "(6): Illegal local variable id 3000"},
        {with(set(-3001, 1)), "(6): Illegal local variable id 3000"},
        {with(for_(-3001, 1, 2, {})), "(6): Illegal local variable id 3000"},
        {with(math(MathOp::Add, Block(34, 1))), "(6): Too many arguments"},
        {with(flow(Flow::If, {0, 0})), "(6): Too few arguments"},
        {with(flow(Flow::Switch, {0})), "(6): Too few arguments"},
        {with(flow(Flow::Return, {})), "(6): Too few arguments"},
        {with(flow(Flow::While, {1})), "(7): while fell out of bounds, landed on 1"},
        {with(flow(Flow::If, {0, 0, 0, 0})), "(7): if statement overstepped bounds"},
    };
    for (const auto& [file, error] : cases) {
        // A script waits underneath, so the check at the end shows that the error stops it too,
        // and not only the damaged one.
        run({pause()});
        store(2, file);
        EXPECT_EQ(run(2), Notes{});
        EXPECT_THAT(take_log(), HasSubstr(error));
        EXPECT_FALSE(script_running()) << error;
    }
}

// The evaluator does not test its pops, so this must hold for any tree whatever.
TEST_F(Interpreter, TheStackStaysInBalanceInRandomTrees) {
    std::mt19937 random(1);
    // The standard fixes the numbers of mt19937 but not those of its distributions, so the
    // remainder gives the same trees with every library.
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    const auto grow = [&](auto& self, int depth) -> Node {
        if (depth == 0 || below(4) == 0) return below(3);
        Block arguments;
        for (int count = below(6); count > 0; --count) arguments.push_back(self(self, depth - 1));
        if (below(5) == 0) return math(below(2) == 0 ? MathOp::LogicalAnd : MathOp::LogicalOr, arguments);
        return flow(Flow{below(3) == 0 ? 0 : below(16)}, arguments);
    };
    for (int tree = 0; tree < 1000; ++tree) {
        resetinterpreter();
        define(1, {grow(grow, 4)});
        start_script(1, triggers::Npc);
        // A random tree may loop for ever, so the steps are limited. A script that is not done by
        // then may still hold values on the stack.
        for (int steps = 0; steps < 100 && top_script().state != ExecState::Done; ++steps) {
            if (advance_script(top_script(), Stride::OneStep).kind != Errand::Kind::None) break;
            ASSERT_GE(state::scrst.pos, 0);
            ASSERT_THAT(scriptstate(0), testing::Not(HasSubstr("failed")));
        }
        ASSERT_TRUE(top_script().state != ExecState::Done || state::scrst.pos == 0);
    }
}

}  // namespace
}  // namespace zyr
