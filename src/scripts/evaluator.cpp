#include "scripts/evaluator.h"

#include <fmt/core.h>

#include <algorithm>
#include <limits>

#include "scripts/scriptmath.h"

namespace zyr {
namespace {

using enum ExecState;

// No tree puts more entries on the stack than it has words. Only a node that contains itself gets beyond this.
constexpr int MostStackEntries = MaxScriptInstances * ScriptMemoryBudget;

// What a node may push besides its arguments: the way back to its parent, and the private entries of a construct.
constexpr int SpareEntries = 7;

constexpr int EveryLevel = std::numeric_limits<int>::max();

// The entry that a switch keeps above its value.
enum class SwitchState { Searching, Matched, Continuing };

// These are stopped after each argument, to decide whether the next is wanted.
constexpr bool is_stepped(ScriptCommand node) {
    if (node.kind == NodeKind::Math) return node.value >= to_int(MathOp::LogicalAnd);
    return node.kind == NodeKind::Flow && (node.value == to_int(Flow::If) || node.value >= to_int(Flow::For));
}

[[gnu::cold, gnu::noinline]] void describe_fault(Errand& errand, ErrorLevel level, const char* format, int number) {
    errand.message = fmt::format(fmt::runtime(format), number);
    errand.level = level;
}

// Works on its own copy of the instance's position, which the compiler can keep in registers.
//
// Every node is checked against the size of the code as it is entered, and each construct pops only what its
// arguments have pushed. So the stack stays in balance whatever the code, and pushing and popping need no tests.
class Evaluator {
public:
    Evaluator(ScriptInst& instance, Errand& errand)
        : instance_(instance),
          errand_(errand),
          code_(instance.scr->code),
          node_(code_.data() + instance.ptr),
          top_(state::scrst.bottom.data() + state::scrst.pos),
          limit_(state::scrst.bottom.data() + std::max(state::scrst.size, 0)),
          argn_(instance.curargn),
          result_(state::scriptret),
          state_(instance.state) {}

    void run(Stride stride) {
        if (state_ == Read) {
            subread();
        } else if (stride == Stride::OneStep) {
            step();
        } else {
            while (!stopped_) step();
        }
        instance_.ptr = node_index();
        instance_.curargn = argn_;
        instance_.state = state_;
        state::scrst.pos = stack_height();
        state::scriptret = result_;
    }

private:
    void step() {
        if (state_ == DoArg) return subdoarg();
        if (state_ == Return) return subreturn();
        return argn_ < node().argc ? choose_next_argument() : complete_node();
    }

    // Going down the tree.

    void subread() {
        if (!has_node(code_, 0)) return fail_bad_node(0);
        if (node().kind != NodeKind::Flow) return fail("Root script command not flow, but {}", to_int(node().kind));
        if (!make_room(node().argc)) return;
        result_ = 0;
        state_ = Next;
    }

    void subdoarg() {
        while (state_ == DoArg && !stopped_) {
            const int index = argument_index();
            if (!has_plain_node(code_, index)) return fail_bad_node(index);
            const int* argument = &code_[index];
            const auto kind = static_cast<NodeKind>(argument[0]);
            const int value = argument[1];
            if (kind == NodeKind::Number) {
                accept(value);
            } else if (kind == NodeKind::Local) {
                const int place = instance_.heap + value;
                if (!has_index(state::heap, place)) return fail("Illegal local variable id {}", value);
                accept(state::heap[place]);
            } else if (kind == NodeKind::Global) {
                if (!has_index(state::global, value)) {
                    return fail("Illegal global variable id {}", value, ErrorLevel::BadOperation);
                }
                accept(state::global[value]);
            } else if (kind > NodeKind::Noop) {
                enter(index);
            } else {
                return fail("Illegal statement type {}", to_int(kind));
            }
        }
    }

    void enter(int index) {
        if (!has_node(code_, index)) return fail_bad_node(index);
        const int argc = node_head(&code_[index]).argc;
        if (!make_room(argc)) return;
        push(node_index());
        push(argn_);
        ++instance_.depth;
        node_ = &code_[index];
        argn_ = 0;
        result_ = 0;
        if (argc == 0) state_ = Next;
    }

    // Takes the value of the argument that is due.
    void accept(int value) {
        push(value);
        ++argn_;
        state_ = DoArg;
        if (argn_ >= node().argc || is_stepped(node())) state_ = Next;
    }

    // Going up.

    // False when it was the root, and so the script is done.
    bool leave_node() {
        if (--instance_.depth < 0) {
            state_ = Done;
            stopped_ = true;
            return false;
        }
        argn_ = pop();
        node_ = code_.data() + pop();
        return true;
    }

    void subreturn() {
        if (leave_node()) accept(result_);
    }

    // Returns from the `levels`th "do" above the current node. False when that has ended the script.
    bool unwindtodo(int levels) {
        while (levels > 0) {
            if (!leave_node()) return false;
            if (node().is(Flow::Do)) --levels;
            top_ -= entries_held(node(), argn_);
        }
        subreturn();
        return state_ != Done;
    }

    void finish(int entries, int value = 0) {
        top_ -= entries;
        result_ = value;
        state_ = Return;
    }

    // The current node has arguments left.

    void choose_next_argument() {
        state_ = DoArg;
        if (argn_ == 0) return;
        if (node().is(Flow::For)) return prepare_for_loop();
        if (node().is(Flow::If)) return choose_branch();
        if (node().is(Flow::While)) return test_while_loop();
        if (node().is(Flow::Switch)) return choose_case();
        if (node().is(MathOp::LogicalAnd) && peek() == 0) return finish(argn_, 0);
        if (node().is(MathOp::LogicalOr) && peek() != 0) return finish(argn_, 1);
    }

    void choose_branch() {
        if (argn_ == IfElse) return finish(argn_);
        if (argn_ != IfThen) return fail("if statement overstepped bounds", 0, ErrorLevel::Impossible);
        if (peek() != 0) return;
        if (node().argc <= IfElse) return fail_too_few_arguments();
        push(0);  // For the branch that is skipped.
        argn_ = IfElse;
    }

    void test_while_loop() {
        if (argn_ != WhileBody) return fail("while statement has jumped the curb", 0, ErrorLevel::Impossible);
        if (peek() == 0) finish(argn_);
    }

    void prepare_for_loop() {
        if (argn_ == ForBody) return test_for_loop();
        if (argn_ > ForBody) return fail("for statement is being difficult", 0, ErrorLevel::Impossible);
        if (argn_ != ForEnd) return;
        if (int* variable = loop_variable({.written = true})) *variable = evaluated(ForStart);
    }

    void test_for_loop() {
        const int* variable = loop_variable({.read = true});
        const int value = variable ? *variable : 0;
        const int end = evaluated(ForEnd);
        const int increment = evaluated(ForStep);
        if ((increment > 0 && value > end) || (increment < 0 && value < end)) finish(argn_);
    }

    void choose_case() {
        if (argn_ == 1) return push(to_int(SwitchState::Searching));
        const int last_value = pop();
        const auto before = static_cast<SwitchState>(pop());
        if (before == SwitchState::Matched) return finish(1);

        // A match wants the next block; a search wants the next case value, or else the default block.
        const bool matched = before == SwitchState::Continuing || last_value == peek();
        for (; argn_ < node().argc; ++argn_) {
            const int index = argument_index();
            const bool block = has_index(code_, index) && code_[index] == to_int(NodeKind::Flow);
            if (matched ? block : !block || argn_ == node().argc - 1) {
                return push(to_int(matched ? SwitchState::Matched : SwitchState::Searching));
            }
        }
        finish(1);
    }

    // The current node has all its arguments.

    void complete_node() {
        const ScriptCommand current = node();
        if (current.kind == NodeKind::Flow) return complete_flow(static_cast<Flow>(current.value));
        if (current.kind != NodeKind::Math && current.kind != NodeKind::Command) return stop(Errand::Kind::Execute);
        if (current.argc > MaxCommandArguments) return fail("Too many arguments: {}", current.argc);

        auto& values = state::retvals;
        if (current.argc == 2) {
            values[1] = pop();
            values[0] = pop();
        } else {
            for (int index = current.argc - 1; index >= 0; --index) values[index] = pop();
        }
        state_ = Return;
        const auto op = static_cast<MathOp>(current.value);
        if (current.kind == NodeKind::Command || !try_common_math(op, values[0], values[1], instance_.heap, result_)) {
            stop(Errand::Kind::Execute);
        }
    }

    void complete_flow(Flow construct) {
        switch (construct) {
            case Flow::While: return repeat_while_loop();
            case Flow::For: return repeat_for_loop();
            case Flow::Switch: return argn_ > 1 ? finish(3) : fail_too_few_arguments();
            case Flow::Exit: top_ -= argn_; return exit_script();
            case Flow::Return:
            case Flow::ExitReturn:
            case Flow::Break:
            case Flow::Continue: return argn_ > 0 ? jump(construct) : fail_too_few_arguments();
            default: return finish(argn_);
        }
    }

    void repeat_while_loop() {
        if (argn_ != WhileBody + 1) {
            return fail("while fell out of bounds, landed on {}", argn_, ErrorLevel::Impossible);
        }
        top_ -= argn_;
        argn_ = 0;
    }

    void repeat_for_loop() {
        if (argn_ != ForBody + 1) return fail("for fell out of bounds, landed on {}", argn_, ErrorLevel::Impossible);
        pop();
        argn_ = ForBody;
        if (int* variable = loop_variable({.read = true, .written = true})) *variable += evaluated(ForStep);
    }

    void jump(Flow construct) {
        const int operand = peek();
        top_ -= argn_;
        state_ = Return;
        if (construct == Flow::Break) return break_out(operand);
        if (construct == Flow::Continue) return continue_with(operand);
        instance_.ret = operand;
        if (construct == Flow::ExitReturn) exit_script();
    }

    void exit_script() { unwindtodo(EveryLevel); }

    void break_out(int levels) {
        if (unwindtodo(levels) && in_loop()) finish(argn_);
    }

    // A loop takes its next turn, a switch runs its next block, and any other block runs again.
    void continue_with(int levels) {
        if (!unwindtodo(levels) || in_loop()) return;
        if (node().is(Flow::Switch) && argn_ > 1) {
            top_ -= 2;
            push(to_int(SwitchState::Continuing));
            push(0);
        } else {
            pop();
            --argn_;
        }
    }

    // The current node.

    ScriptCommand node() const { return node_head(node_); }
    int node_index() const { return static_cast<int>(node_ - code_.data()); }
    int argument_index() const { return (node_ + NodeHeadWords)[argn_]; }
    int evaluated(int argument) const { return top_[argument - argn_]; }
    bool in_loop() const { return node().is(Flow::For) || node().is(Flow::While); }

    struct Use {
        bool read = false;
        bool written = false;
    };

    int* loop_variable(Use use) {
        int* variable = find_variable(evaluated(0), instance_.heap);
        if (variable) [[likely]]
            return variable;
        errand_.reference = evaluated(0);
        errand_.read = use.read;
        errand_.written = use.written;
        stop(Errand::Kind::LoopVariable);
        return nullptr;
    }

    // The stack.

    void push(int value) { *top_++ = value; }
    int pop() { return *--top_; }
    int peek() const { return top_[-1]; }
    int stack_height() const { return static_cast<int>(top_ - state::scrst.bottom.data()); }

    bool make_room(int argc) {
        Stack& stack = state::scrst;
        const int entries = argc + SpareEntries;
        if (entries < limit_ - top_) [[likely]]
            return true;
        stack.pos = stack_height();
        const bool grown = stack.pos < MostStackEntries && checkoverflow(stack, entries);
        top_ = stack.bottom.data() + stack.pos;
        limit_ = stack.bottom.data() + std::max(stack.size, 0);
        if (!grown) fail("Script stack overflow at depth {}", instance_.depth);
        return grown;
    }

    // Stopping.

    void stop(Errand::Kind kind) {
        errand_.kind = kind;
        stopped_ = true;
    }

    void fail(const char* format, int number, ErrorLevel level = ErrorLevel::Corrupt) {
        describe_fault(errand_, level, format, number);
        stop(Errand::Kind::Fault);
    }

    void fail_bad_node(int index) { fail("The statement at {} lies outside the script", index); }
    void fail_too_few_arguments() { fail("Too few arguments for flow statement {}", node().value); }

    ScriptInst& instance_;
    Errand& errand_;
    std::span<const int> code_;
    const int* node_;
    int* top_;  // The first free entry of the stack.
    const int* limit_;
    int argn_;
    int result_;
    ExecState state_;
    bool stopped_ = false;
};

}  // namespace

[[gnu::flatten]] Errand advance_script(ScriptInst& instance, Stride stride) {
    Errand errand;
    Evaluator(instance, errand).run(stride);
    return errand;
}

}  // namespace zyr
