// Plot scripts for tests, written so that they read like scripts:
//
//     using namespace zs;
//     GameBuilder().script(1, {
//         for_(local(0), 1, arg(0), {inc(global(7), local(0) * 2)}),
//         if_(global(7) > 10, {cmd(Cmd::ShowTextBox, 3), cmd(Cmd::WaitForTextBox)}),
//     });
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "scripts/scriptcode.h"

namespace zyr::zs {

using Cmd = CommandId;

// A statement or an expression. Numbers and enumerators convert to it.
struct Node {
    // What only the compiler can turn into a number.
    enum class Role { AsGiven, Argument, Variable, ArgumentReference, VariableReference, Literal };

    Node(int number) : value(number) {}
    template <typename Enum>
        requires std::is_enum_v<Enum> Node(Enum number) : value(to_int(number)) {}
        Node(NodeKind node_kind, int node_value, std::vector<Node> arguments = {});

        NodeKind kind = NodeKind::Number;
        int value = 0;
        std::vector<Node> args;
        Role role = Role::AsGiven;
        std::string text;
};

using Block = std::vector<Node>;

// A script has as many arguments and locals as it mentions.
Node arg(int index);
Node local(int index);
Node global(int id);

template <typename... Arguments>
Node cmd(CommandId id, const Arguments&... arguments) {
    return {NodeKind::Command, to_int(id), Block{Node(arguments)...}};
}

template <typename... Arguments>
Node call(int script, const Arguments&... arguments) {
    return {NodeKind::Call, script, Block{Node(arguments)...}};
}

// The offset of the text in the script's string table.
Node literal(std::string text);
Node set_string(const Node& string, std::string text);

Node set(const Node& variable, const Node& value);
Node inc(const Node& variable, const Node& amount = 1);
Node dec(const Node& variable, const Node& amount = 1);

// These two make any node, sound or not.
Node math(MathOp op, Block operands);
Node flow(Flow construct, Block arguments);

Node do_(Block body);
Node if_(const Node& condition, Block then, Block otherwise = {});
Node while_(const Node& condition, Block body);
Node for_(const Node& variable, const Node& first, const Node& last, Block body);
Node for_(const Node& variable, const Node& first, const Node& last, const Node& step, Block body);
// `cases` holds case values, each run of them followed by its do_.
Node switch_(const Node& value, Block cases, Block otherwise = {});
Node break_(const Node& levels = 1);
Node continue_(const Node& levels = 1);
Node return_(const Node& value);  // Sets the result, and the script goes on.
Node exit_();
Node exit_returning(const Node& value);

// One operand must be a Node: write Node(7) / 2.
Node operator+(const Node& a, const Node& b);
Node operator-(const Node& a, const Node& b);
Node operator*(const Node& a, const Node& b);
Node operator/(const Node& a, const Node& b);
Node operator%(const Node& a, const Node& b);
Node operator==(const Node& a, const Node& b);
Node operator!=(const Node& a, const Node& b);
Node operator<(const Node& a, const Node& b);
Node operator>(const Node& a, const Node& b);
Node operator<=(const Node& a, const Node& b);
Node operator>=(const Node& a, const Node& b);
Node operator&&(const Node& a, const Node& b);
Node operator||(const Node& a, const Node& b);
Node operator!(const Node& a);

struct Script {
    Block body;
    std::string name{};  // One without a name is left out of the list of scripts.
    int version = 2;     // The code words of version 0 have 16 bits.
};

// The bytes of its ".zsz" file.
std::string compile(const Script& script);

// The same for code words that were laid out by hand.
std::string script_file(const std::vector<int>& code, int vars = 0);

// Damaged code, since a compiler makes trees: command 14 (a note) of `levels` nodes of add(x, x), each of which takes
// the next as both its operands. So it enters 2^levels - 1 nodes, and its value is 2^levels.
std::string shared_branches(int levels);

}  // namespace zyr::zs
