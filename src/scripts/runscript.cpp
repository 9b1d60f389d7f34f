/*
 * Puts scripts on top of the stack of running instances, and clears that stack. A start resolves
 * the id, loads the code, checks the room for locals and only then pushes the instance; arguments
 * are written afterwards, because the push zeroes the locals. Each attached instance counts in its
 * script's refcount, which must be given back when the instance goes.
 */
#include "scripts/runscript.h"

#include <fmt/core.h>

#include <algorithm>

#include "gamedata/general.h"
#include "scripts/scripterr.h"
#include "scripts/scriptnames.h"
#include "scripts/scriptstate.h"

namespace zyr {
namespace {

ScriptStart fail_to_start(std::string_view failed, const ScriptTrigger& trigger, int id, std::string_view why = {}) {
    scripterr(fmt::format("{} to load {} script {} {}{}", failed, trigger.reason, id, scriptname(id), why),
              ErrorLevel::Corrupt);
    return ScriptStart::Failed;
}

bool is_double_trigger(int id) {
    return script_running() && top_script().id == id && !option(GameOption::AllowDoubleTriggering);
}

void push_instance(ScriptData& script, int heap) {
    ++script.refcount;
    ++state::nowscript;
    top_script() = {
        .scr = &script, .checksum = script.checksum, .heap = heap, .state = ExecState::Read, .id = script.id};
    // The next instance's locals begin where these end, and runscript() reads that start from the
    // slot above the top. With heap 40 and 5 locals, the next script starts at 45.
    state::scrat[state::nowscript + 1].heap = heap + script.vars;
    std::fill_n(state::heap.begin() + heap, script.vars, 0);
}

}  // namespace

ScriptStart runscript(int id, const ScriptTrigger& trigger) {
    if (trigger.table != 0) id = decodetrigger(id, trigger.table);
    if (id == 0) return ScriptStart::Nothing;

    const int slot = state::nowscript + 1;
    if (slot >= MaxScriptInstances) return fail_to_start("failed", trigger, id, ", interpreter overloaded");
    if (trigger.double_trigger_check && is_double_trigger(id)) return ScriptStart::Nothing;
    // The running command is noted while its script is still on top; after the push, curcmd()
    // would concern the new one.
    if (script_running()) top_script().cur = curcmd();

    ScriptData* script = loadscript(id);
    if (!script) return fail_to_start("Failed", trigger, id);
    ++script->totaluse;
    script->lastuse = ++state::scriptctr;

    const int heap = state::scrat[slot].heap;
    if (heap + script->vars > ScriptHeapSize) return fail_to_start("failed", trigger, id, ", script heap overflow");

    // This waits until nothing can fail any more, so a failed start does not leave the running
    // script suspended.
    if (trigger.newcall && script_running()) top_script().suspended = true;
    push_instance(*script, heap);
    return ScriptStart::Started;
}

void setscriptarg(int arg, int value) {
    if (!script_running() || arg < 0) return;
    const ScriptInst& instance = top_script();
    if (!instance.scr || arg >= instance.scr->args) return;
    if (int* variable = find_variable(local_reference(arg), instance.heap)) *variable = value;
}

bool start_script(int id, const ScriptTrigger& trigger, std::initializer_list<int> args) {
    if (runscript(id, trigger) != ScriptStart::Started) return false;
    int index = 0;
    for (const int value : args) setscriptarg(index++, value);
    return true;
}

int decodetrigger(int trigger, int table) {
    // Plain ids pass through. A trigger that cannot be read comes back unchanged, while 0 makes
    // runscript() start nothing.
    if (trigger < FirstTriggerNumber) return trigger;
    const std::optional<NamedScript> script = read_trigger(trigger, table, true);
    if (!script) return trigger;
    if (script->id == 0) {
        scripterr(fmt::format("Script {} is used but has not been imported", script->name), ErrorLevel::Corrupt);
    }
    return script->id;
}

void killallscripts() {
    for (; script_running(); --state::nowscript) {
        // An instance whose script was evicted has a null scr and holds no count.
        if (top_script().scr) --top_script().scr->refcount;
    }
    createstack(state::scrst);
}

void resetinterpreter() {
    killallscripts();
    freescripts(0);
}

}  // namespace zyr
