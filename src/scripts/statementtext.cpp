/*
 * Writes out the nodes that a script is in by reading the interpreter's stack from its top
 * downwards. scriptstate hands one falling stack position through the instances, from the top one
 * to the one asked for, because the entries of the scripts above lie over its own. In each
 * instance the current node is written with all its arguments, and then each parent that
 * readstackcommand recovers is put in front of it. The walk changes copies of the instances; the
 * real ones are only attached again.
 */
#include "scripts/statementtext.h"

#include <fmt/core.h>

#include "foundation/textformat.h"
#include "scripts/interpreter.h"
#include "scripts/scriptnames.h"

namespace zyr {
namespace {

constexpr std::size_t LongestText = 200;
constexpr std::string_view Ellipsis = "...";

// Looked up by the value of a flow node, so the order has to follow the numbering of Flow. Several
// values share the name "do".
constexpr std::array<std::string_view, 16> FlowNames = {"do",       "do",   "do",         "return", "if",    "then",
                                                        "else",     "for",  "do",         "do",     "while", "break",
                                                        "continue", "exit", "exitreturn", "switch"};

constexpr std::array<std::string_view, 26> MathNames = {
    "random", "exponent", "mod",    "divide", "multiply", "subtract", "add",  "xor",    "or",
    "and",    "equal",    "!equal", "<<",     ">>",       "<=",       ">=",   "setvar", "inc",
    "dec",    "not",      "&&",     "||",     "^^",       "abs",      "sign", "sqrt"};

std::string node_name(ScriptCommand node, const ScriptData& script) {
    switch (node.kind) {
        case NodeKind::Number: return std::to_string(node.value);
        case NodeKind::Flow: return caption_or_int(node.value, FlowNames);
        case NodeKind::Global: return fmt::format("global{}", node.value);
        case NodeKind::Local: return localvariablename(node.value, script.args);
        case NodeKind::Math: return caption_or_int(node.value, MathNames);
        case NodeKind::Command: return commandname(node.value);
        case NodeKind::Call: return scriptname(node.value);
        default: return "?";
    }
}

// A no-op where the code is damaged.
ScriptCommand argument_node(const ScriptInst& instance, int argument) {
    // The words after a node's head hold, for each argument, the index in the code where its node
    // begins. The callers keep `argument` below the node's argc.
    const std::span<const int> code = instance.scr->code;
    const int index = code[instance.ptr + NodeHeadWords + argument];
    // The full form is tried first. A plain node has only its kind and its value, two words, and
    // so may fit where a full head does not.
    if (has_node(code, index)) return node_head(&code[index]);
    return has_plain_node(code, index) ? ScriptCommand{static_cast<NodeKind>(code[index]), code[index + 1]}
                                       : ScriptCommand{};
}

// The first argument of these nodes is a reference to a variable. As a plain number it would
// otherwise be printed like a constant, "setvar(5,1)" instead of "setvar(global5,1)".
bool takes_variable(ScriptCommand node) {
    return node.is(Flow::For) || node.is(MathOp::SetVar) || node.is(MathOp::Inc) || node.is(MathOp::Dec);
}

std::string argument_text(const ScriptInst& instance, int argument) {
    const ScriptCommand node = argument_node(instance, argument);
    if (argument == 0 && node.kind == NodeKind::Number && takes_variable(instance.cur)) {
        return mathvariablename(node.value, instance.scr->args);
    }
    const std::string name = node_name(node, *instance.scr);
    // Nested calls are not opened: a condition with two arguments reads "equal(...)", and a call
    // without any reads "random()".
    return node.is_plain() ? name : name + (node.argc == 0 ? "()" : "(...)");
}

std::string first_arguments(const ScriptInst& instance, int count) {
    std::string text;
    for (int argument = 0; argument < count; ++argument) {
        text += (argument > 0 ? "," : "") + argument_text(instance, argument);
    }
    return text;
}

std::string_view switch_part(const ScriptInst& instance) {
    // The last argument of a switch is its else block. Of the others, a flow node is the block of
    // a case and anything else is the value to compare with.
    if (instance.curargn == instance.cur.argc - 1) return " else ";
    return argument_node(instance, instance.curargn).kind == NodeKind::Flow ? " case() " : " case ";
}

// A node up to the argument that is being evaluated. The earlier statements of a block are left out.
std::string enclosing_text(const ScriptInst& instance) {
    const ScriptCommand node = instance.cur;
    std::string opening = node_name(node, *instance.scr) + "(";
    if (instance.curargn == 0 || node.is(Flow::Do) || node.is(Flow::Then) || node.is(Flow::Else)) return opening;
    if (node.is(Flow::Switch)) {
        return fmt::format("{}{}){}", opening, argument_text(instance, 0), switch_part(instance));
    }
    // An if shows its condition alone, even when the else block is running, so that the then block
    // is not listed as if it were an argument: "if(equal(...),".
    return opening + first_arguments(instance, node.is(Flow::If) ? 1 : instance.curargn) + ",";
}

std::string current_text(const ScriptInst& instance) {
    return fmt::format("{}({})", node_name(instance.cur, *instance.scr), first_arguments(instance, instance.cur.argc));
}

// How many stack entries lie above the saved parents of the instance and belong to its current
// node. A wrong count here would shift every read below it.
int entries_of_current_node(const ScriptInst& instance, bool on_top) {
    const int argn = instance.curargn;
    if (instance.state == ExecState::DoArg) return entries_held(instance.cur, argn);
    // A caller has handed its arguments over, and so has a node that has run.
    if (instance.state != ExecState::Next || !on_top) return 0;
    return instance.cur.is(Flow::Switch) && argn > 1 ? entries_held(instance.cur, argn) + 1 : argn;
}

// Takes one instance's entries off `position`. False when they are not what they should be; `text` then says so.
bool read_instance(ScriptInst copy, bool on_top, int& position, std::string& text) {
    text.clear();
    if (!has_node(copy.scr->code, copy.ptr)) return true;
    copy.cur = current_node(copy);
    // Written before the loop, which replaces copy.cur with one parent after another.
    text = current_text(copy);
    position -= entries_of_current_node(copy, on_top);
    for (int depth = copy.depth; depth > 0; --depth) {
        // Chosen before the read, because readstackcommand may lower `position` even when it
        // fails.
        const char* trouble = position < 2 ? "script debugger failed to read script state: stack underflow "
                                           : "script debugger failed to read script state: stack garbage ";
        if (!readstackcommand(copy, state::scrst, position)) {
            text = trouble + std::to_string(position);
            return false;
        }
        // Under the saved pair of a parent lie the values it had gathered so far. They are skipped
        // to reach the pair of the next parent, and this goes on even when the text is already
        // long enough.
        position -= entries_held(copy.cur, copy.curargn);
        if (text.size() <= LongestText) text.insert(0, enclosing_text(copy));
    }
    return true;
}

}  // namespace

std::string scriptstate(int slot) {
    std::string text;
    int position = state::scrst.pos;
    for (int above = state::nowscript; above >= slot; --above) {
        ScriptInst& instance = state::scrat[above];
        if (!reloadscript(instance, false)) return "";
        // Only the text of the last instance read is kept, as each one clears it first. If the
        // stack is damaged higher up, the message about that is returned instead.
        if (!read_instance(instance, above == state::nowscript, position, text)) break;
    }
    // At 230 characters the first 33 are replaced by the three dots, which leaves exactly 200. The
    // end is kept because the current node stands there.
    if (text.size() > LongestText) text.replace(0, text.size() - (LongestText - Ellipsis.size()), Ellipsis);
    return text;
}

bool readstackcommand(ScriptInst& copy, const Stack& stack, int& position) {
    if (position < 2 || position > stack.pos) return false;
    // The argument number was pushed last. From position 10 it is read at 9 and the node's place
    // at 8, and the position becomes 8.
    copy.curargn = stack.bottom[position - 1];
    copy.ptr = stack.bottom[position - 2];
    position -= 2;
    if (!has_node(copy.scr->code, copy.ptr)) return false;
    copy.cur = current_node(copy);
    return copy.curargn >= 0 && copy.curargn < copy.cur.argc;
}

std::string localvariablename(int index, int args) {
    if (args == UndeclaredArgs) return fmt::format("local{}", index);
    // Arguments come first among the locals: with three of them, index 2 is "arg2" and index 4 is
    // "var1".
    return index < args ? fmt::format("arg{}", index) : fmt::format("var{}", index - args);
}

std::string mathvariablename(int reference, int args) {
    // Negative references mean locals, and the others are the numbers of globals.
    return reference >= 0 ? fmt::format("global{}", reference) : localvariablename(local_reference(reference), args);
}

}  // namespace zyr
