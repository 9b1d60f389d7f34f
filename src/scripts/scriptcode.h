// Compiled script code: a tree of nodes in one run of words, with the root at word 0.
// A node is its kind, its value, its argument count, and then the word index of each argument's node.
#pragma once

#include <span>

#include "foundation/enumarray.h"
#include "scripts/commandids.h"

namespace zyr {

// What a node's value means.
enum class NodeKind { Noop, Number, Flow, Global, Local, Math, Command, Call };

// Any other number is a plain block.
enum class Flow {
    Do = 0,
    Return = 3,
    If,
    Then,
    Else,
    For,
    While = 10,
    Break,
    Continue,
    Exit,
    ExitReturn,
    Switch,
};

enum class MathOp {
    Random,
    Exponent,
    Mod,
    Divide,
    Multiply,
    Subtract,
    Add,
    Xor,
    Or,
    And,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessOrEqual,
    GreaterOrEqual,
    SetVar,
    Inc,
    Dec,
    Not,
    LogicalAnd,
    LogicalOr,
    LogicalXor,
    Abs,
    Sign,
    Sqrt,
};

constexpr int NodeHeadWords = 3;

// The places of the arguments of the flow constructs.
constexpr int IfThen = 1;
constexpr int IfElse = 2;
constexpr int WhileBody = 1;
constexpr int ForStart = 1;
constexpr int ForEnd = 2;
constexpr int ForStep = 3;
constexpr int ForBody = 4;

// The head of a node.
struct ScriptCommand {
    NodeKind kind = NodeKind::Noop;
    int value = 0;
    int argc = 0;

    constexpr bool is(Flow flow) const { return kind == NodeKind::Flow && value == to_int(flow); }
    constexpr bool is(MathOp op) const { return kind == NodeKind::Math && value == to_int(op); }
    constexpr bool is(CommandId id) const { return kind == NodeKind::Command && value == to_int(id); }

    // Numbers and variables, which have no arguments and are read without being entered.
    constexpr bool is_plain() const {
        return kind == NodeKind::Number || kind == NodeKind::Global || kind == NodeKind::Local;
    }
};

constexpr ScriptCommand node_head(const int* node) {
    return {static_cast<NodeKind>(node[0]), node[1], node[2]};
}

// Whether a whole node, with its list of arguments, lies at that word.
constexpr bool has_node(std::span<const int> code, int index) {
    const std::int64_t room = std::ssize(code) - index - NodeHeadWords;
    return index >= 0 && room >= 0 && static_cast<unsigned>(node_head(&code[index]).argc) <= room;
}

// The same for just the kind and the value, which are all that a plain node needs.
constexpr bool has_plain_node(std::span<const int> code, int index) {
    return std::size_t{static_cast<unsigned>(index)} + 1 < code.size();
}

// The stack entries that a node holds while it evaluates argument `argn`. A switch keeps only its value and its state.
constexpr int entries_held(ScriptCommand node, int argn) {
    return node.is(Flow::Switch) && argn > 0 ? 2 : argn;
}

// A variable reference is a global's id, or this for a local. The formula is its own inverse.
constexpr int local_reference(int index) {
    return -(index + 1);
}

}  // namespace zyr
