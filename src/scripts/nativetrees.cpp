#include "scripts/nativetrees.h"

#include <algorithm>
#include <cstdint>

#include "scripts/scriptcode.h"
#include "scripts/scriptstate.h"

namespace zyr {
namespace {

// What a node may push besides its arguments, as the stepwise evaluator counts it.
constexpr int SpareEntries = 7;

// A tree that would take more than this is stepped, which also bounds the depth of the native recursion.
constexpr int MostNativeEntries = 8192;

// Nor does a native evaluation enter more nodes than this between two of its counts, plain leaves included, so that a
// tree whose nodes are very many still stops for the long run now and then. Damaged code whose nodes share a branch can
// double them at every level, and so its upper levels are stepped.
constexpr int MostNativeNodes = 4096;

// These change nothing but numbers, tags and what the map shows of them. An error report is the most they open.
constexpr CommandId NativeCommands[] = {
    CommandId::CheckTag,
    CommandId::SetTag,
    CommandId::ReadGlobal,
    CommandId::WriteGlobal,
};

// The operators whose operands are what the evaluator takes natively. The others draw from the generator or work in
// floating point, and are left to the operator table.
int native_operands(MathOp op) {
    using enum MathOp;
    switch (op) {
        case Not:
        case Abs:
        case Sign: return 1;
        case Random:
        case Exponent:
        case Sqrt: return -1;
        default: return op < Random || op > Sqrt ? -1 : 2;
    }
}

bool native_shape(ScriptCommand node) {
    switch (node.kind) {
        case NodeKind::Math: return native_operands(static_cast<MathOp>(node.value)) == node.argc;
        case NodeKind::Command:
            return node.argc <= MaxCommandArguments &&
                   std::ranges::find(NativeCommands, CommandId{node.value}) != std::end(NativeCommands);
        case NodeKind::Flow:
            switch (static_cast<Flow>(node.value)) {
                case Flow::Do:
                case Flow::Then:
                case Flow::Else: return true;
                case Flow::If: return node.argc == IfElse + 1;
                case Flow::While: return node.argc == WhileBody + 1;
                case Flow::For: return node.argc == ForBody + 1;
                default: return false;
            }
        default: return false;
    }
}

enum class Mark : std::uint8_t { Unseen, Open, Done };

struct Visit {
    int index;
    int next_argument = 0;
    bool native = true;
    int most_child_entries = 0;
    int child_nodes = 0;
};

}  // namespace

std::vector<NativeNeeds> native_needs(std::span<const int> code) {
    std::vector<NativeNeeds> needs(code.size());
    std::vector<Mark> marks(code.size(), Mark::Unseen);
    std::vector<Visit> path;

    const auto open = [&](int index) {
        marks[index] = Mark::Open;
        path.push_back({.index = index, .native = native_shape(node_head(&code[index]))});
    };
    const auto add_child = [](Visit& parent, NativeNeeds child) {
        parent.native = parent.native && child.entries > 0;
        parent.most_child_entries = std::max(parent.most_child_entries, child.entries);
        parent.child_nodes = std::min(parent.child_nodes + child.nodes, MostNativeNodes);
    };
    // A child that is not native makes its parent so too. One on the path is a cycle, which only the stepwise
    // evaluator reports properly.
    const auto take_child = [&](Visit& parent, int child) {
        if (!has_plain_node(code, child)) {
            parent.native = false;
        } else if (ScriptCommand{static_cast<NodeKind>(code[child])}.is_plain()) {
            // A plain node may end the code after its value, so its count is not read. It is entered all the same.
            parent.child_nodes = std::min(parent.child_nodes + 1, MostNativeNodes);
        } else if (code[child] <= to_int(NodeKind::Noop) || !has_node(code, child) || marks[child] == Mark::Open) {
            parent.native = false;
        } else if (marks[child] == Mark::Done) {
            add_child(parent, needs[child]);
        } else {
            open(child);
        }
    };

    if (!has_node(code, 0)) return needs;
    open(0);
    while (!path.empty()) {
        Visit& visit = path.back();
        const ScriptCommand node = node_head(&code[visit.index]);
        if (visit.next_argument < node.argc) {
            take_child(visit, code[visit.index + NodeHeadWords + visit.next_argument++]);
            continue;
        }
        const NativeNeeds need{.entries = node.argc + SpareEntries + visit.most_child_entries,
                               .nodes = 1 + visit.child_nodes};
        const bool native = visit.native && need.entries <= MostNativeEntries && need.nodes <= MostNativeNodes;
        if (native) needs[visit.index] = need;
        marks[visit.index] = Mark::Done;
        path.pop_back();
        if (!path.empty()) add_child(path.back(), native ? need : NativeNeeds{});
    }
    return needs;
}

}  // namespace zyr
