/*
 * Gives checked access to what the top script can reach: its current node, its variables and its
 * string literals. readscriptvar and writescriptvar both go through variable_or_report, which
 * looks a reference up and reports one that names nothing, so that they need only handle null.
 */
#include "scripts/scriptstate.h"

#include <fmt/core.h>

#include "gamedata/wordbuffer.h"
#include "scripts/scripterr.h"

namespace zyr {
namespace {

int* variable_or_report(int reference, std::string_view verb) {
    const bool local = reference < 0;
    if (!local || script_running()) {
        if (int* variable = find_variable(reference, local ? top_script().heap : 0)) return variable;
    }
    if (local && script_running()) {
        scripterr(fmt::format("Illegal local variable id {}", local_reference(reference)), ErrorLevel::Corrupt);
        // Asked again because scripterr has run in between, and with nowscript at -1 top_script()
        // would index before the array.
        if (script_running()) top_script().state = ExecState::Error;
    } else {
        scripterr(fmt::format("Cannot {} global {}. Out of range", verb, reference), ErrorLevel::BadOperation);
    }
    return nullptr;
}

}  // namespace

ScriptCommand current_node(const ScriptInst& instance) {
    // Without code in memory, or with ptr too near its end for a whole node head, the node saved
    // in cur has to do.
    if (!instance.scr || instance.ptr + NodeHeadWords > instance.scr->size()) return instance.cur;
    return node_head(&instance.scr->code[instance.ptr]);
}

ScriptCommand curcmd() {
    return script_running() ? current_node(top_script()) : ScriptCommand{};
}

int readscriptvar(int reference) {
    const int* variable = variable_or_report(reference, "read");
    return variable ? *variable : 0;
}

void writescriptvar(int reference, int value) {
    if (int* variable = variable_or_report(reference, "write")) *variable = value;
}

std::optional<std::string> script_string_literal(int offset) {
    constexpr std::size_t CharactersPerWord = 4;
    if (const ScriptData* script = script_running() ? top_script().scr : nullptr) {
        const std::span<const int> table = std::span(script->code).subspan(script->strtable);
        if (has_index(table, offset)) {
            const std::span<const int> literal = table.subspan(offset);
            // has_index has shown that there is a first word, so the subtraction cannot wrap. With
            // 5 words left, 4 hold text, which is room for 16 characters.
            const std::size_t room = (literal.size() - 1) * CharactersPerWord;
            // As unsigned, a negative length becomes a huge one and fails the test as well.
            if (static_cast<unsigned>(literal.front()) <= room) return read32bitstring(literal);
        }
    }
    scripterr("script corrupt: illegal string offset", ErrorLevel::Corrupt);
    return std::nullopt;
}

}  // namespace zyr
