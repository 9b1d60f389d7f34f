#include "scripts/evaluator.h"

#include <fmt/core.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "gamedata/tagstore.h"
#include "scripts/commandtable.h"
#include "scripts/nativetrees.h"
#include "scripts/scriptmath.h"
#include "scripts/scriptwatch.h"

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

// The long run. A script stops to let its caller look at the window at its first turn after either of these:
// - TurnsBetweenLongRunStops turns since it last stopped for it. A turn is a step of the stepwise evaluator, a plain
//   argument (a number or a variable) that a step takes, or a node that a native evaluation enters, plain leaves
//   included. The native evaluator counts a tree's nodes as it enters the tree, and a loop's as each turn of it
//   begins, so that it has no count to keep at each node. Each of these is a few nanoseconds of work.
// - A command whose work can be large, once the coarse clock shows MillisecondsBetweenLongRunStops since the last stop.
//   That is every command that the stepwise evaluator runs (a string command works through its characters, a slice
//   command may walk every slice), and a tag change that has shown or hidden NPCs; the clock is read after each
//   (note_command_time()). A native tree holds only the four commands of global variables and tags, which work on
//   numbers and count as turns. It reads and writes globals and reads tags itself; a tag is set through the command's
//   handler, which reads the clock after a change that has shown or hidden NPCs. The tree stops after such a tag
//   change when the clock makes the long run due, and does not go on to the rest of its nodes.
// So between two stops there pass at most 4096 turns of a few nanoseconds each, or that time and one command more,
// whatever the commands.
constexpr int TurnsBetweenLongRunStops = 4096;
int turns_before_long_run_stop = TurnsBetweenLongRunStops;
constexpr std::int64_t MillisecondsBetweenLongRunStops = 50;
std::int64_t last_long_run_stop = 0;  // In milliseconds of the coarse clock.

// Of the coarse monotonic clock, which costs no system call and moves in steps of a few milliseconds.
std::int64_t coarse_milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

// Counts turns. True when it is time to stop.
bool long_run_turns(int turns) {
    turns_before_long_run_stop -= turns;
    if (turns_before_long_run_stop > 0) [[likely]]
        return false;
    // Turns counted ahead beyond the count, as a tree's are, count towards the next.
    turns_before_long_run_stop = std::max(turns_before_long_run_stop + TurnsBetweenLongRunStops, 1);
    last_long_run_stop = coarse_milliseconds();
    return true;
}

// Where a native evaluation gave the work back to the stepwise evaluator: a node and its evaluated arguments, in the
// state in which the stepwise evaluator would have been at that point, so that it can take over.
struct Handover {
    const int* node = nullptr;
    int argn = 0;
    ExecState state = ExecState::Next;
    int* top = nullptr;
    int result = 0;
    int depth = 0;
    bool long_run = false;
    bool abandoned = false;  // A command has changed the scripts; the instance is as the command left it.
};

// A node evaluated natively: the stack's top after it, and its value. A null top means it was handed over.
struct Reached {
    int* top;
    int value;
};

constexpr Reached HandedOver{nullptr, 0};

// Evaluates the trees that native_needs() has marked, by recursion. It pushes and pops what the stepwise
// evaluator would, in the same places, since that may have to take over at any node: to report an error, to run a
// rare operator, or when a loop has run for a while.
class NativeEvaluator {
public:
    NativeEvaluator(ScriptInst& instance, Handover& handover)
        : instance_(instance),
          script_(instance.scr),
          code_(instance.scr->code.data()),
          heap_(instance.heap),
          handover_(handover),
          bottom_(state::scrst.bottom.data()),
          size_(state::scrst.size) {}

    // The node has been entered: the way back to its parent is below `top`. Every native node is entered here, with
    // all that it does inlined, and the recursion stays a call.
    [[gnu::flatten, gnu::noinline]] Reached evaluate(const int* node, int depth, int* top) {
        switch (static_cast<NodeKind>(node[0])) {
            case NodeKind::Math: return math(node, depth, top);
            case NodeKind::Command: return command(node, depth, top);
            default: break;
        }
        switch (static_cast<Flow>(node[1])) {
            case Flow::If: return if_then_else(node, depth, top);
            case Flow::While: return while_loop(node, depth, top);
            case Flow::For: return for_loop(node, depth, top);
            default: return block(node, depth, top);
        }
    }

    // Takes a loop on from its test, where the stepwise evaluator has it: after a long run, or after its body was
    // handed over. `last` is the value of the node that was entered last.
    Reached resume_loop(const int* node, int depth, int* top, int last) {
        if (static_cast<Flow>(node[1]) == Flow::While) return while_loop(node, depth, top, last);
        int* variable = find_variable(top[-ForBody], heap_);
        if (!variable) return give_back(node, ForBody, top, last, depth);
        return for_turns(node, depth, top, variable, last);
    }

private:
    // Pushes the value of argument `argn`. `last` is the value of the last node entered, which is what an operator
    // without a result gives. False when it has handed over.
    [[gnu::always_inline]] bool push_argument(const int* node, int argn, int depth, int*& top, int& last) {
        const int* argument = code_ + node[NodeHeadWords + argn];
        int value = 0;
        switch (read_leaf(argument, value)) {
            case Leaf::Read: *top++ = value; return true;
            case Leaf::Unreadable: break;
            case Leaf::Inner: {
                if (!math_in_place(argument, value)) {
                    top[0] = static_cast<int>(node - code_);
                    top[1] = argn;
                    const Reached reached = evaluate(argument, depth + 1, top + 2);
                    if (!reached.top) return false;
                    value = reached.value;
                }
                *top++ = value;
                last = value;
                return true;
            }
        }
        return hand_over(node, argn, ExecState::DoArg, top, last, depth);
    }

    // Inner is a node that is no leaf, and has to be worked out.
    enum class Leaf { Read, Unreadable, Inner };

    // The value of a plain leaf: a number, or a variable that the script may read.
    [[gnu::always_inline]] Leaf read_leaf(const int* node, int& value) const {
        switch (static_cast<NodeKind>(node[0])) {
            case NodeKind::Number: value = node[1]; return Leaf::Read;
            case NodeKind::Local: {
                const std::int64_t place = std::int64_t{heap_} + node[1];
                if (!has_index(state::heap, place)) return Leaf::Unreadable;
                value = state::heap[place];
                return Leaf::Read;
            }
            case NodeKind::Global:
                if (!has_index(state::global, node[1])) return Leaf::Unreadable;
                value = state::global[node[1]];
                return Leaf::Read;
            default: return Leaf::Inner;
        }
    }

    // The commonest inner nodes, operators on plain leaves and on such operators, as `2 + i % 1000`, are worked out
    // where they stand, without entering them as math() would. Nothing that they do is seen before the outermost is
    // done, and only that one may set a variable: so anything else (an operator of one operand, one that stops between
    // its operands, an operand to report, one nested too deep) is left to math(), since nothing has been changed yet.
    // They leave what math() leaves.
    [[gnu::always_inline]] bool math_in_place(const int* node, int& value) const {
        const ScriptCommand head = node_head(node);
        int a = 0;
        int b = 0;
        int last = 0;  // What math() gives for an operator without a result, such as Inc.
        if (!is_binary_math(head) || !operand_value(node, FirstOperand, InnerLevels, a, last) ||
            !operand_value(node, SecondOperand, InnerLevels, b, last)) {
            return false;
        }
        value = last;
        if (!try_common_math(static_cast<MathOp>(head.value), a, b, heap_, value)) return false;
        state::retvals[FirstOperand] = a;
        state::retvals[SecondOperand] = b;
        return true;
    }

    // How deep below the outermost operator nodes are worked out where they stand.
    static constexpr int InnerLevels = 3;
    static constexpr int FirstOperand = 0;
    static constexpr int SecondOperand = 1;

    // An operator of two operands that does not stop between them.
    static constexpr bool is_binary_math(ScriptCommand head) {
        constexpr int Operands = 2;
        return head.kind == NodeKind::Math && head.argc == Operands && !is_stepped(head);
    }

    // An operand, with as many `levels` below it worked out. `last` takes its value where it is no leaf.
    [[gnu::always_inline]] bool operand_value(const int* node, int argn, int levels, int& value, int& last) const {
        const int* operand = code_ + node[NodeHeadWords + argn];
        switch (read_leaf(operand, value)) {
            case Leaf::Read: return true;
            case Leaf::Unreadable: return false;
            case Leaf::Inner: break;
        }
        if (levels == 0 || !inner_value(operand, levels, value)) return false;
        last = value;
        return true;
    }

    // A node below the outermost operator, which may only give a value: an operator, or a command that reads, of one
    // argument. What it leaves in state::retvals, the outermost replaces. The commonest, an operator on two plain
    // leaves, takes no call.
    [[gnu::always_inline]] bool inner_value(const int* node, int levels, int& value) const {
        const ScriptCommand head = node_head(node);
        int a = 0;
        int b = 0;
        if (is_binary_math(head) && read_leaf(code_ + node[NodeHeadWords + FirstOperand], a) == Leaf::Read &&
            read_leaf(code_ + node[NodeHeadWords + SecondOperand], b) == Leaf::Read) {
            return try_value_math(static_cast<MathOp>(head.value), a, b, value);
        }
        return inner_node(node, levels, value);
    }

    [[gnu::noinline]] bool inner_node(const int* node, int levels, int& value) const {
        // With any other count, a command reads or leaves arguments that the outermost operator does not replace.
        constexpr int ReadingCommandArguments = 1;
        const ScriptCommand head = node_head(node);
        const int below = levels - 1;
        int a = 0;
        int b = 0;
        int unused = 0;  // Only the outermost operator gives its last operand.
        if (head.kind == NodeKind::Command) {
            return head.argc == ReadingCommandArguments && operand_value(node, FirstOperand, below, a, unused) &&
                   reading_command(head.value, a, value);
        }
        return is_binary_math(head) && operand_value(node, FirstOperand, below, a, unused) &&
               operand_value(node, SecondOperand, below, b, unused) &&
               try_value_math(static_cast<MathOp>(head.value), a, b, value);
    }

    // A loop's body is most often a plain block, which this evaluates without a call of its own.
    [[gnu::always_inline]] bool push_body(const int* node, int argn, int depth, int*& top, int& last) {
        const int* body = code_ + node[NodeHeadWords + argn];
        const bool plain_block =
            body[0] == to_int(NodeKind::Flow) &&
            (body[1] == to_int(Flow::Do) || body[1] == to_int(Flow::Then) || body[1] == to_int(Flow::Else));
        if (!plain_block) return push_argument(node, argn, depth, top, last);
        top[0] = static_cast<int>(node - code_);
        top[1] = argn;
        int* inner = top + 2;
        int inner_last = 0;
        for (int statement = 0; statement < body[2]; ++statement) {
            if (!push_argument(body, statement, depth + 1, inner, inner_last)) return false;
        }
        *top++ = 0;
        last = 0;
        return true;
    }

    Reached block(const int* node, int depth, int* top) {
        const int argc = node[2];
        int last = 0;
        for (int argn = 0; argn < argc; ++argn) {
            if (!push_argument(node, argn, depth, top, last)) return HandedOver;
        }
        return {top - argc, 0};
    }

    Reached if_then_else(const int* node, int depth, int* top) {
        int last = 0;
        if (!push_argument(node, 0, depth, top, last)) return HandedOver;
        if (top[-1] != 0) {
            if (!push_argument(node, IfThen, depth, top, last)) return HandedOver;
            return {top - 2, 0};
        }
        *top++ = 0;  // For the branch that is skipped.
        if (!push_argument(node, IfElse, depth, top, last)) return HandedOver;
        return {top - 3, 0};
    }

    Reached while_loop(const int* node, int depth, int* top, int last = 0) {
        const int turns = script_->native_needs[node - code_].nodes;
        while (true) {
            if (!push_argument(node, 0, depth, top, last)) return HandedOver;
            if (top[-1] == 0) return {top - 1, 0};
            if (!push_body(node, WhileBody, depth, top, last)) return HandedOver;
            top -= 2;
            if (long_run_turns(turns)) return long_run(node, 0, top, last, depth);
        }
    }

    // The end and the step are evaluated once; the variable is read afresh at every test.
    Reached for_loop(const int* node, int depth, int* top) {
        int last = 0;
        for (const int argn : {0, ForStart}) {
            if (!push_argument(node, argn, depth, top, last)) return HandedOver;
        }
        int* variable = find_variable(top[-2], heap_);
        if (!variable) return give_back(node, ForEnd, top, last, depth);
        *variable = top[-1];
        for (const int argn : {ForEnd, ForStep}) {
            if (!push_argument(node, argn, depth, top, last)) return HandedOver;
        }
        return for_turns(node, depth, top, variable, last);
    }

    Reached for_turns(const int* node, int depth, int* top, int* variable, int last) {
        const int end = top[-2];
        const int increment = top[-1];
        const int turns = script_->native_needs[node - code_].nodes;
        while (true) {
            const int value = *variable;
            if ((increment > 0 && value > end) || (increment < 0 && value < end)) return {top - ForBody, 0};
            if (!push_body(node, ForBody, depth, top, last)) return HandedOver;
            --top;
            *variable += increment;
            if (long_run_turns(turns)) return long_run(node, ForBody, top, last, depth);
        }
    }

    Reached math(const int* node, int depth, int* top) {
        const auto op = static_cast<MathOp>(node[1]);
        const int argc = node[2];
        int last = 0;
        if (!push_argument(node, 0, depth, top, last)) return HandedOver;
        // The second operand of these is wanted only when the first has not settled the matter.
        if (op == MathOp::LogicalAnd && top[-1] == 0) return {top - 1, 0};
        if (op == MathOp::LogicalOr && top[-1] != 0) return {top - 1, 1};
        if (argc > 1 && !push_argument(node, 1, depth, top, last)) return HandedOver;

        auto& values = state::retvals;
        values[0] = top[-argc];
        if (argc > 1) values[1] = top[-1];
        int result = last;
        if (try_common_math(op, values[0], values[1], heap_, result)) [[likely]]
            return {top - argc, result};
        // It must be reported, and the operator table does that.
        return give_back(node, argc, top, last, depth);
    }

    // Leaves the instance as the stepwise evaluator leaves it for a command, and checks afterwards that the command
    // has changed nothing of the scripts, since an error report can stop them or open the debugger.
    Reached command(const int* node, int depth, int* top) {
        const int argc = node[2];
        int last = 0;
        for (int argn = 0; argn < argc; ++argn) {
            if (!push_argument(node, argn, depth, top, last)) return HandedOver;
        }
        top -= argc;
        // Most often one argument or two, for which a call to copy them costs more than the copy.
        for (int argn = 0; argn < argc; ++argn) state::retvals[argn] = top[argn];
        if (int value = 0; number_command(node[1], value)) [[likely]] {
            state::scriptret = value;
            return {top, value};
        }
        const int height = static_cast<int>(top - bottom_);
        instance_.ptr = static_cast<int>(node - code_);
        instance_.curargn = argc;
        instance_.state = ExecState::Return;
        instance_.depth = depth;
        state::scrst.pos = height;
        sfunctions(node[1], argc);
        const bool undisturbed = script_running() && &top_script() == &instance_ &&
                                 instance_.state == ExecState::Return && instance_.scr == script_ &&
                                 state::scrst.bottom.data() == bottom_ && state::scrst.size == size_ &&
                                 state::scrst.pos == height && !state::scrwatch.stepping();
        if (!undisturbed) [[unlikely]] {
            handover_.abandoned = true;
            return HandedOver;
        }
        // A tag change that has shown or hidden NPCs may make the long run due (note_command_time()), and a tree may
        // hold a thousand of them. So the tree stops after the command, as the stepwise evaluator would have it.
        if (turns_before_long_run_stop <= 0 && long_run_turns(0)) [[unlikely]]
            return long_run_after_command(node, argc, top, state::scriptret, depth);
        return {top, state::scriptret};
    }

    // Three of the commands that a native tree may hold are done here, on state::retvals, as the handlers that the
    // player registers do them, where there is nothing to report: they touch nothing of the scripts. False for any
    // other.
    static bool number_command(int id, int& value) {
        const auto& args = state::retvals;
        if (CommandId{id} != CommandId::WriteGlobal) return reading_command(id, args[0], value);
        if (!has_index(state::global, args[0])) return false;
        state::global[args[0]] = args[1];
        value = 0;
        return true;
    }

    // Of those, the two that read a global variable or a tag, and change nothing.
    static bool reading_command(int id, int argument, int& value) {
        switch (CommandId{id}) {
            case CommandId::ReadGlobal:
                if (!has_index(state::global, argument)) return false;
                value = state::global[argument];
                return true;
            case CommandId::CheckTag: value = istag(argument, false); return true;
            default: return false;
        }
    }

    [[gnu::cold, gnu::noinline]] bool hand_over(const int* node, int argn, ExecState state, int* top, int result,
                                                int depth) {
        handover_ = {.node = node, .argn = argn, .state = state, .top = top, .result = result, .depth = depth};
        return false;
    }

    // For a node whose next step the stepwise evaluator decides.
    [[gnu::cold, gnu::noinline]] Reached give_back(const int* node, int argn, int* top, int result, int depth) {
        hand_over(node, argn, ExecState::Next, top, result, depth);
        return HandedOver;
    }

    [[gnu::cold, gnu::noinline]] Reached long_run(const int* node, int argn, int* top, int result, int depth) {
        hand_over(node, argn, ExecState::Next, top, result, depth);
        handover_.long_run = true;
        return HandedOver;
    }

    [[gnu::cold, gnu::noinline]] Reached long_run_after_command(const int* node, int argc, int* top, int result,
                                                                int depth) {
        hand_over(node, argc, ExecState::Return, top, result, depth);
        handover_.long_run = true;
        return HandedOver;
    }

    ScriptInst& instance_;
    const ScriptData* script_;
    const int* code_;
    int heap_;
    Handover& handover_;
    const int* bottom_;
    int size_;
};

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

    void allow_native_trees() {
        ScriptData& script = *instance_.scr;
        if (script.native_needs.size() != script.code.size()) script.native_needs = native_needs(script.code);
        native_needs_ = script.native_needs.data();
    }

    void run(Stride stride) {
        if (state_ == Read) {
            subread();
        } else if (stride == Stride::OneStep) {
            step();
            // A stepped script is not stopped for its long run, so its count begins again.
            if (turns_before_long_run_stop <= 0) turns_before_long_run_stop = TurnsBetweenLongRunStops;
        } else {
            // The turn is counted before the step, so that a loop whose every step stops for an errand still stops
            // for its long run too.
            while (!stopped_) {
                if (long_run_turns(1)) [[unlikely]]
                    stop(Errand::Kind::LongRun);
                else
                    step();
            }
        }
        if (abandoned_) return;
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
        if (argn_ >= node().argc) return complete_node();
        if (native_needs_ && at_native_loop_test()) return resume_loop_natively();
        return choose_next_argument();
    }

    bool at_native_loop_test() const {
        const bool test = (node().is(Flow::For) && argn_ == ForBody) || (node().is(Flow::While) && argn_ == 0);
        return test && native_needs_[node_index()].entries > 0;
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
            --turns_before_long_run_stop;  // A block of many plain arguments is taken in one step.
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
                if (enter(index) && native_needs_ && native_needs_[index].entries > 0) {
                    evaluate_natively(native_needs_[index]);
                }
            } else {
                return fail("Illegal statement type {}", to_int(kind));
            }
        }
    }

    // False when it has failed.
    bool enter(int index) {
        if (!has_node(code_, index)) return fail_bad_node(index), false;
        const int argc = node_head(&code_[index]).argc;
        if (!make_room(argc)) return false;
        push(node_index());
        push(argn_);
        ++instance_.depth;
        node_ = &code_[index];
        argn_ = 0;
        result_ = 0;
        if (argc == 0) state_ = Next;
        return true;
    }

    // The node just entered is done at once, or as far as the native evaluator goes with it.
    void evaluate_natively(NativeNeeds needs) {
        // Otherwise the stepwise evaluator goes on, and reports an overflow where it meets one.
        if (!reserve(needs.entries)) return;
        // Counted ahead. When that makes the long run due, the next count stops for it.
        turns_before_long_run_stop -= needs.nodes;
        const int depth = instance_.depth;
        Handover handover;
        adopt(NativeEvaluator(instance_, handover).evaluate(node_, depth, top_), handover, depth);
    }

    void resume_loop_natively() {
        if (!reserve(native_needs_[node_index()].entries)) return choose_next_argument();
        const int depth = instance_.depth;
        Handover handover;
        adopt(NativeEvaluator(instance_, handover).resume_loop(node_, depth, top_, result_), handover, depth);
    }

    // A command may have changed the instance's depth meanwhile.
    void adopt(Reached reached, const Handover& handover, int depth) {
        if (reached.top) {
            instance_.depth = depth;
            top_ = reached.top;
            result_ = reached.value;
            state_ = Return;
        } else if (handover.abandoned) {
            abandoned_ = true;
            stopped_ = true;
        } else {
            node_ = handover.node;
            argn_ = handover.argn;
            state_ = handover.state;
            top_ = handover.top;
            result_ = handover.result;
            instance_.depth = handover.depth;
            if (handover.long_run) stop(Errand::Kind::LongRun);
        }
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
        const bool room = reserve(argc + SpareEntries);
        if (!room) fail("Script stack overflow at depth {}", instance_.depth);
        return room;
    }

    bool reserve(int entries) {
        if (entries < limit_ - top_) [[likely]]
            return true;
        Stack& stack = state::scrst;
        stack.pos = stack_height();
        const bool grown = stack.pos < MostStackEntries && checkoverflow(stack, entries);
        top_ = stack.bottom.data() + stack.pos;
        limit_ = stack.bottom.data() + std::max(stack.size, 0);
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
    bool abandoned_ = false;  // The instance already says where it is.
    const NativeNeeds* native_needs_ = nullptr;
};

}  // namespace

void note_command_time() {
    if (coarse_milliseconds() - last_long_run_stop >= MillisecondsBetweenLongRunStops) turns_before_long_run_stop = 0;
}

[[gnu::flatten]] Errand advance_script(ScriptInst& instance, Stride stride) {
    Errand errand;
    Evaluator evaluator(instance, errand);
    if (evaluate_trees_natively && stride == Stride::UntilErrand) evaluator.allow_native_trees();
    evaluator.run(stride);
    return errand;
}

void reset_long_run_count() {
    turns_before_long_run_stop = TurnsBetweenLongRunStops;
    last_long_run_stop = 0;
}

}  // namespace zyr
