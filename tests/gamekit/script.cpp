/*
 * Builds script trees out of nodes and compiles them into the bytes of a script file. The small
 * functions and operators only assemble nodes; compiling wraps the body in a do block, counts the
 * variables, lays the tree out as words and puts a header before them and the strings after.
 * Counting has to come before the layout, because variables are numbered after the arguments. Two
 * further functions take or make the words directly, without a tree.
 */
#include "gamekit/script.h"

#include <algorithm>
#include <utility>

#include "foundation/littleendian.h"

namespace zyr::zs {
namespace {

using Role = Node::Role;

Node with_role(Node node, Role role) {
    node.role = role;
    return node;
}

// A number stands for itself, so that a test can give a bad reference.
Node reference_to(const Node& variable) {
    // A global is referred to by its bare id, as a number. Arguments and variables keep a role
    // instead, because a variable's final number is known only once the arguments are counted.
    if (variable.kind == NodeKind::Global) return variable.value;
    if (variable.role == Role::Argument) return with_role(variable.value, Role::ArgumentReference);
    if (variable.role == Role::Variable) return with_role(variable.value, Role::VariableReference);
    return variable;
}

struct Code {
    std::vector<int> words;
    std::string strings;
    int args = 0;
    int locals = 0;
};

void count_variables(const Node& node, Code& code) {
    // The highest index decides: a script that mentions only argument 2 has three arguments.
    // References count too, so a variable that is only assigned to still gets its place.
    const auto mention = [&](int& count) { count = std::max(count, node.value + 1); };
    if (node.role == Role::Argument || node.role == Role::ArgumentReference) mention(code.args);
    if (node.role == Role::Variable || node.role == Role::VariableReference) mention(code.locals);
    for (const Node& argument : node.args) count_variables(argument, code);
}

int word_bytes(int version) {
    return version == 0 ? 2 : 4;
}

int add_literal(const std::string& text, Code& code) {
    // Offsets are in units of 4 bytes from the start of the strings. "Hello" takes 4 bytes of
    // length and 5 of text, padded to 12, so the literal after it is at offset 3.
    const int offset = static_cast<int>(code.strings.size()) / 4;
    append_le<std::int32_t>(code.strings, static_cast<int>(text.size()));
    code.strings += text;
    code.strings.resize((code.strings.size() + 3) / 4 * 4);
    return offset;
}

int resolve_value(const Node& node, Code& code) {
    switch (node.role) {
        // Variables follow the arguments: with two arguments, variable 0 is local 2. An argument's
        // own index is already right and takes the default case.
        case Role::Variable: return code.args + node.value;
        case Role::ArgumentReference: return local_reference(node.value);
        case Role::VariableReference: return local_reference(code.args + node.value);
        // Adds to the strings at each call, so a node must be resolved just once.
        case Role::Literal: return add_literal(node.text, code);
        default: return node.value;
    }
}

int emit(const Node& node, Code& code) {
    const int start = static_cast<int>(code.words.size());
    const int argc = static_cast<int>(node.args.size());
    code.words.insert(code.words.end(), {to_int(node.kind), resolve_value(node, code), argc});
    // Leaves room for the arguments' offsets, which are known only when the children are laid out
    // behind it. A do block at 0 with one child has its head in words 0 to 2, the offset in word 3
    // and the child at 4.
    code.words.resize(code.words.size() + argc);
    for (int index = 0; index < argc; ++index) {
        const int child = emit(node.args[index], code);
        // Indexed anew each time, since the recursion grows the vector and may move it; a pointer
        // or reference kept from before would dangle.
        code.words[start + NodeHeadWords + index] = child;
    }
    return start;
}

std::string file_bytes(const Code& code, int version) {
    constexpr int HeaderBytes = 12;
    // Where the strings begin: 10 words in version 2 take 40 bytes, so that is byte 52.
    const int code_end = HeaderBytes + static_cast<int>(code.words.size()) * word_bytes(version);
    std::string bytes;
    // Four values of 2 bytes and the 4-byte string position below make up the 12 header bytes. The
    // second value is the number of all locals, arguments included.
    for (const int word : {HeaderBytes, code.args + code.locals, code.args, version}) {
        append_le<std::int16_t>(bytes, static_cast<std::int16_t>(word));
    }
    append_le<std::int32_t>(bytes, code.strings.empty() ? 0 : code_end);
    for (const int word : code.words) {
        if (version == 0) {
            append_le<std::int16_t>(bytes, static_cast<std::int16_t>(word));
        } else {
            append_le<std::int32_t>(bytes, word);
        }
    }
    return bytes + code.strings;
}

}  // namespace

Node::Node(NodeKind node_kind, int node_value, std::vector<Node> arguments)
    : kind(node_kind), value(node_value), args(std::move(arguments)) {}

Node arg(int index) {
    return with_role({NodeKind::Local, index}, Role::Argument);
}

Node local(int index) {
    return with_role({NodeKind::Local, index}, Role::Variable);
}

Node global(int id) {
    return {NodeKind::Global, id};
}

Node literal(std::string text) {
    // The 0 is only a placeholder, as the literal's offset takes its place when it is laid out.
    Node node = with_role(0, Role::Literal);
    node.text = std::move(text);
    return node;
}

Node set_string(const Node& string, std::string text) {
    return cmd(Cmd::SetStringFromTable, string, literal(std::move(text)));
}

Node math(MathOp op, Block operands) {
    return {NodeKind::Math, to_int(op), std::move(operands)};
}

Node flow(Flow construct, Block arguments) {
    return {NodeKind::Flow, to_int(construct), std::move(arguments)};
}

Node if_(const Node& condition, Block then, Block otherwise) {
    // The else block is there even when it is empty, so an if has three arguments in every case.
    return flow(Flow::If, {condition, flow(Flow::Then, std::move(then)), flow(Flow::Else, std::move(otherwise))});
}

Node for_(const Node& variable, const Node& first, const Node& last, Block body) {
    return for_(variable, first, last, 1, std::move(body));
}

Node for_(const Node& variable, const Node& first, const Node& last, const Node& step, Block body) {
    // The loop variable goes in as a reference, because the loop has to assign to it and not just
    // read it.
    return flow(Flow::For, {reference_to(variable), first, last, step, do_(std::move(body))});
}

Node switch_(const Node& value, Block cases, Block otherwise) {
    // The list is a copy, so it can be extended here: the value goes in front of the cases, and
    // the do block for everything else comes last.
    cases.insert(cases.begin(), value);
    cases.push_back(do_(std::move(otherwise)));
    return flow(Flow::Switch, std::move(cases));
}

// clang-format off
Node set(const Node& variable, const Node& value) { return math(MathOp::SetVar, {reference_to(variable), value}); }
Node inc(const Node& variable, const Node& amount) { return math(MathOp::Inc, {reference_to(variable), amount}); }
Node dec(const Node& variable, const Node& amount) { return math(MathOp::Dec, {reference_to(variable), amount}); }

Node do_(Block body) { return flow(Flow::Do, std::move(body)); }
Node while_(const Node& condition, Block body) { return flow(Flow::While, {condition, do_(std::move(body))}); }
Node break_(const Node& levels) { return flow(Flow::Break, {levels}); }
Node continue_(const Node& levels) { return flow(Flow::Continue, {levels}); }
Node return_(const Node& value) { return flow(Flow::Return, {value}); }
Node exit_() { return flow(Flow::Exit, {}); }
Node exit_returning(const Node& value) { return flow(Flow::ExitReturn, {value}); }

// The operators compute nothing and return a node. So == does not tell whether two nodes are the
// same.
Node operator+(const Node& a, const Node& b) { return math(MathOp::Add, {a, b}); }
Node operator-(const Node& a, const Node& b) { return math(MathOp::Subtract, {a, b}); }
Node operator*(const Node& a, const Node& b) { return math(MathOp::Multiply, {a, b}); }
Node operator/(const Node& a, const Node& b) { return math(MathOp::Divide, {a, b}); }
Node operator%(const Node& a, const Node& b) { return math(MathOp::Mod, {a, b}); }
Node operator==(const Node& a, const Node& b) { return math(MathOp::Equal, {a, b}); }
Node operator!=(const Node& a, const Node& b) { return math(MathOp::NotEqual, {a, b}); }
Node operator<(const Node& a, const Node& b) { return math(MathOp::Less, {a, b}); }
Node operator>(const Node& a, const Node& b) { return math(MathOp::Greater, {a, b}); }
Node operator<=(const Node& a, const Node& b) { return math(MathOp::LessOrEqual, {a, b}); }
Node operator>=(const Node& a, const Node& b) { return math(MathOp::GreaterOrEqual, {a, b}); }
// As an overloaded operator it builds both sides, without the short circuit that C++ has for bool.
Node operator&&(const Node& a, const Node& b) { return math(MathOp::LogicalAnd, {a, b}); }
Node operator||(const Node& a, const Node& b) { return math(MathOp::LogicalOr, {a, b}); }
Node operator!(const Node& a) { return math(MathOp::Not, {a}); }
// clang-format on

std::string compile(const Script& script) {
    const Node root = do_(script.body);
    Code code;
    count_variables(root, code);
    emit(root, code);
    return file_bytes(code, script.version);
}

std::string script_file(const std::vector<int>& code, int vars) {
    // Version 2, so each word takes 4 bytes. The words go in unchecked, and all of `vars` are
    // plain locals, with no arguments.
    return file_bytes({.words = code, .strings = {}, .args = 0, .locals = vars}, 2);
}

// Both operands of each addition point to the same next one, so the words grow by 5 a level while
// the tree they describe doubles. Three levels take 25 words but lead to the number at the end
// along 8 paths.
std::string shared_branches(int levels) {
    constexpr int Note = 14;
    constexpr int FirstAdd = 8;  // The words before it are the do block and the note around it.
    constexpr int AddWords = 5;
    std::vector<int> code{to_int(NodeKind::Flow), to_int(Flow::Do), 1, 4, to_int(NodeKind::Command), Note, 1, FirstAdd};
    for (int level = 1; level <= levels; ++level) {
        // Level 1 points to word 13, where level 2 begins. The last level points just past the
        // additions, to the number that is appended after the loop; with no levels, the note
        // points straight to it.
        const int next = FirstAdd + AddWords * level;
        code.insert(code.end(), {to_int(NodeKind::Math), to_int(MathOp::Add), 2, next, next});
    }
    code.insert(code.end(), {to_int(NodeKind::Number), 1});
    return script_file(code);
}

}  // namespace zyr::zs
