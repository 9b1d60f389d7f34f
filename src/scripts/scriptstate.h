// The scripts that are running: a stack of instances, of which only the top one moves, and what they share.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "foundation/stacks.h"
#include "scripts/scriptcache.h"
#include "scripts/scriptcode.h"
#include "state/scriptvalues.h"

namespace zyr {

constexpr int MaxScriptInstances = 128;
constexpr int ScriptHeapSize = 2048;
constexpr int MaxCommandArguments = 33;

enum class ExecState {
    None,
    Wait,    // The driver checks the wait each frame.
    Read,    // Just started.
    Return,  // The current node has finished, with its value in `scriptret`.
    Next,    // It must be decided what the current node does next.
    DoArg,   // The current node's next arguments are to be evaluated.
    Done,
    Error,  // All scripts must stop.
};

struct ScriptInst {
    ScriptData* scr = nullptr;  // Null while the script is evicted from the cache.
    std::size_t checksum = 0;   // Of the script as it was when this instance started.
    int heap = 0;               // Where its locals begin.
    ExecState state = ExecState::None;
    bool suspended = false;  // A trigger has started another script on top of it.
    int ptr = 0;             // The word index of the current node.
    int ret = 0;
    int curargn = 0;  // How many of the current node's arguments have been evaluated.
    int depth = 0;    // Of the current node below the root.
    int id = 0;
    int waitarg = 0;
    int waitarg2 = 0;
    ScriptCommand cur;  // The node in which it last began to wait, was left for another script, or was detached.
};

// Whether the driver goes round again in this frame.
enum class WantImmediate { No, Again, AlreadyResumed };

namespace state {

// The last element only marks the end of the locals of the one before it.
inline std::array<ScriptInst, MaxScriptInstances + 1> scrat;
inline int nowscript = -1;  // The top instance; -1 for none.

inline std::array<int, ScriptHeapSize + 1> heap{};

// For each node that is being evaluated: its arguments so far, and then its `ptr` and `curargn` if a child is entered.
inline Stack scrst;

// The arguments of the last command or operator. They are never cleared, and a missing argument reads what is there.
inline std::array<int, MaxCommandArguments> retvals{};
inline int scriptret = 0;  // The value of the node that has just run.

inline WantImmediate wantimmediate = WantImmediate::No;

}  // namespace state

inline bool script_running() {
    return state::nowscript >= 0;
}

// Only while a script is running.
inline ScriptInst& top_script() {
    return state::scrat[state::nowscript];
}

// The node that an instance is in.
ScriptCommand current_node(const ScriptInst& instance);

// The same for the top instance; a no-op when no script is running.
ScriptCommand curcmd();

// The variable that a reference names for an instance whose locals begin at `heap`; null when there is none.
inline int* find_variable(int reference, int heap) {
    if (reference >= 0) return has_index(state::global, reference) ? &state::global[reference] : nullptr;
    const int index = heap + local_reference(reference);
    return has_index(state::heap, index) ? &state::heap[index] : nullptr;
}

// Variables of the top instance, by reference. A bad global is reported and reads as 0; a bad local stops all scripts.
int readscriptvar(int reference);
void writescriptvar(int reference, int value);

// The text at `offset` in the running script's string table. A bad offset is reported.
std::optional<std::string> script_string_literal(int offset);

}  // namespace zyr
