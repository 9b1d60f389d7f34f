// Runs each input as a compiled script twice, once with trees evaluated natively and once stepped node by node, and
// aborts when the two runs differ in what a game could see: notes, errors, variables, tags, the places where the
// script waited and what it had on the stack there.
//
// Its commands are the four that the native evaluator runs itself, one that notes its argument, and one that waits.
// Every other command id of the input is turned into one of those, so that both runs only meet commands whose effects
// can be compared without a game around them.

#include <fmt/core.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/debuglog.h"
#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/workingfolder.h"
#include "foundation/random.h"
#include "gamedata/tagstore.h"
#include "graphics/clock.h"
#include "scripts/commands/library.h"
#include "scripts/commandtable.h"
#include "scripts/evaluator.h"
#include "scripts/interpreter.h"
#include "scripts/runscript.h"
#include "state/runsettings.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

constexpr int ScriptId = 1;
constexpr int MostResumes = 8;

// A script that is still running after so many looks at the window is stopped, and its runs are not compared: the
// two evaluators count their turns differently, so they would not be stopped at the same place.
constexpr int MostLooks = 2;

constexpr CommandId NoteCommand{14};  // Ids that no command has.
constexpr CommandId PauseCommand{36};

constexpr CommandId FuzzedCommands[] = {
    CommandId::CheckTag, CommandId::SetTag, CommandId::ReadGlobal, CommandId::WriteGlobal, NoteCommand, PauseCommand,
};

std::vector<int> notes;

// What a run leaves for a game to see.
struct Outcome {
    std::vector<int> notes;
    std::string log;
    std::vector<std::vector<int>> waits;  // Where it waited, its depth, and what it had on the stack.
    std::vector<int> globals;
    std::vector<int> heap;
    std::vector<int> tags;
    std::vector<int> retvals;
    int scriptret = 0;
    bool still_running = false;
    bool stopped = false;
};

int looks = 0;
bool stopping = false;

// The interpreter reads the clock only when a script has run a long while. Each reading is a second later, so that
// it looks at the window every time, and the reading after the last look stops the script.
double fuzzing_clock() {
    if (++looks > MostLooks && script_running()) {
        stopping = true;
        killallscripts();
    }
    return looks;
}

void no_sleep(int /*milliseconds*/) {}

void setup() {
    static constexpr Command Commands[] = {
        {NoteCommand, [](Args args) { notes.push_back(args[0]); }},
        {PauseCommand, [](Args) { script_wait(); }},
    };
    register_commands(Commands);
    register_script_commands();
    replace_clock({fuzzing_clock, no_sleep});
    tmpdir = acquiretempdir();
    // Each process of a run logs into a folder of its own, since each compares what its own runs logged.
    log_dir = tmpdir;
    workingdir = ".";
    err_suppress_lvl = 7;
}

// The nodes that the root reaches, each once.
template <typename Visit>
void walk(const std::vector<int>& code, Visit visit) {
    std::vector<bool> seen(code.size());
    std::vector<int> pending{0};
    while (!pending.empty()) {
        const int index = pending.back();
        pending.pop_back();
        if (!has_node(code, index) || seen[index]) continue;
        seen[index] = true;
        visit(index);
        if (!has_node(code, index)) continue;  // The visit may have changed a node that overlaps this one.
        for (int argn = 0; argn < code[index + 2]; ++argn) pending.push_back(code[index + NodeHeadWords + argn]);
    }
}

// Every command that the root reaches becomes one of the fuzzed commands. A change may reshape nodes that overlap the
// command, so this goes on until nothing changes.
void limit_commands(std::vector<int>& code) {
    for (bool changed = true; changed;) {
        changed = false;
        walk(code, [&](int index) {
            if (code[index] != to_int(NodeKind::Command)) return;
            int& id = code[index + 1];
            if (std::ranges::find(FuzzedCommands, CommandId{id}) != std::end(FuzzedCommands)) return;
            id = to_int(FuzzedCommands[static_cast<unsigned>(id) % std::size(FuzzedCommands)]);
            changed = true;
        });
    }
}

// A node that contains itself only fills the stack until it overflows, slowly: the loader is the place to refuse it.
bool has_cycle(const std::vector<int>& code) {
    enum class Mark : std::uint8_t { Unseen, OnPath, Done };
    std::vector<Mark> marks(code.size());
    struct Visit {
        int index;
        int next_argument = 0;
    };
    std::vector<Visit> path;
    if (has_node(code, 0)) path.push_back({0});
    while (!path.empty()) {
        const int index = path.back().index;
        marks[index] = Mark::OnPath;
        if (path.back().next_argument == code[index + 2]) {
            marks[index] = Mark::Done;
            path.pop_back();
            continue;
        }
        const int child = code[index + NodeHeadWords + path.back().next_argument++];
        if (!has_node(code, child) || marks[child] == Mark::Done) continue;
        if (marks[child] == Mark::OnPath) return true;
        path.push_back({child});
    }
    return false;
}

void start_afresh() {
    killallscripts();
    state::global = {};
    state::heap = {};
    state::tag = {};
    state::retvals = {};
    state::scriptret = 0;
    state::wantimmediate = WantImmediate::No;
    seed_random(1);
    notes.clear();
    looks = 0;
    stopping = false;
    take_log();
}

std::vector<int> place_of(const ScriptInst& instance) {
    std::vector<int> place{state::nowscript, instance.ptr, instance.curargn,
                           instance.depth,   instance.ret, to_int(instance.state)};
    place.insert(place.end(), state::scrst.bottom.begin(), state::scrst.bottom.begin() + state::scrst.pos);
    return place;
}

Outcome run_once(bool natively) {
    start_afresh();
    evaluate_trees_natively = natively;
    Outcome outcome;
    if (start_script(ScriptId, triggers::Npc)) {
        scriptinterpreter();
        for (int resume = 0; resume < MostResumes && script_running() && !stopping; ++resume) {
            outcome.waits.push_back(place_of(top_script()));
            top_script().state = ExecState::Return;
            state::scriptret = resume;
            scriptinterpreter();
        }
    }
    outcome.notes = notes;
    outcome.log = take_log();
    outcome.globals.assign(state::global.begin(), state::global.end());
    outcome.heap.assign(state::heap.begin(), state::heap.end());
    outcome.tags.assign(state::tag.begin(), state::tag.end());
    outcome.retvals.assign(state::retvals.begin(), state::retvals.end());
    outcome.scriptret = state::scriptret;
    outcome.still_running = script_running();
    outcome.stopped = stopping;
    return outcome;
}

template <typename Value>
void expect_same(const char* what, const Value& native, const Value& stepped) {
    if (native == stepped) return;
    fmt::print(stderr, "The two evaluators differ in {}.\nnative:  {}\nstepped: {}\n", what, native, stepped);
    std::abort();
}

void compare(const Outcome& native, const Outcome& stepped) {
    expect_same("the notes", native.notes, stepped.notes);
    expect_same("the log", native.log, stepped.log);
    expect_same("the places where the script waited", native.waits, stepped.waits);
    expect_same("the globals", native.globals, stepped.globals);
    expect_same("the locals", native.heap, stepped.heap);
    expect_same("the tags", native.tags, stepped.tags);
    expect_same("the last operands", native.retvals, stepped.retvals);
    expect_same("the last result", native.scriptret, stepped.scriptret);
    expect_same("whether the script is still running", native.still_running, stepped.still_running);
}

}  // namespace
}  // namespace zyr

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zyr;
    static const bool ready = (setup(), true);
    (void)ready;

    resetinterpreter();
    write_file(tmpdir + std::to_string(ScriptId) + ".zsz", {reinterpret_cast<const char*>(data), size});
    ScriptData* script = loadscript(ScriptId);
    take_log();
    if (script) limit_commands(script->code);
    if (!script || has_cycle(script->code)) {
        resetinterpreter();
        return 0;
    }

    const Outcome native = run_once(true);
    const Outcome stepped = run_once(false);
    if (!native.stopped && !stepped.stopped) compare(native, stepped);
    resetinterpreter();
    return 0;
}
