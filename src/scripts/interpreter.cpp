#include "scripts/interpreter.h"

#include <fmt/core.h>

#include <optional>
#include <utility>

#include "graphics/clock.h"
#include "graphics/input/keyboard.h"
#include "scripts/commandtable.h"
#include "scripts/evaluator.h"
#include "scripts/runscript.h"
#include "scripts/scriptmath.h"
#include "scripts/scriptwatch.h"

namespace zyr {
namespace {

// A script that resumes every frame does not run the use clock.
constexpr int ResumeClockTicks = 10;

// A script that runs on without waiting still lets the player close the window. Games may count on a long computation,
// so it is not stopped.
constexpr double SecondsBetweenLooksAtTheWindow = 0.1;
std::optional<double> next_look_at_the_window;  // Unknown until the running script first runs long.

void look_at_the_window_now_and_then() {
    const double now = timer();
    if (next_look_at_the_window && now < *next_look_at_the_window) return;
    const bool first = !next_look_at_the_window;
    next_look_at_the_window = now + SecondsBetweenLooksAtTheWindow;
    if (!first) end_program_on_quit_request();
}

void abandon_scripts(std::string_view message, ErrorLevel level = ErrorLevel::Corrupt) {
    scripterr(message, level);
    killallscripts();
}

bool attach(ScriptInst& instance) {
    ScriptData* script = loadscript(instance.id);
    if (!script) {
        killallscripts();
        return false;
    }
    // The instance's place, and what it has on the stack, would mean nothing in other code.
    if (script->checksum != instance.checksum) {
        abandon_scripts(fmt::format("script {} has changed while it was running", instance.id));
        return false;
    }
    instance.scr = script;
    ++script->refcount;
    return true;
}

void call_script(ScriptCommand call) {
    const bool started = runscript(call.value, triggers::Call) == ScriptStart::Started;
    if (!script_running()) return;
    for (int arg = call.argc - 1; arg >= 0; --arg) {
        const int value = state::scrst.pop();
        if (started) setscriptarg(arg, value);
    }
    if (!started) top_script().state = ExecState::Return;
}

void execute(ScriptCommand node) {
    switch (node.kind) {
        case NodeKind::Command:
            // Any of these may work through a long string or many slices. The four that the native evaluator runs
            // work on numbers, and a tag change counts its own.
            sfunctions(node.value, node.argc);
            return note_command_time();
        case NodeKind::Math: return scriptmath(static_cast<MathOp>(node.value));
        case NodeKind::Call: return call_script(node);
        case NodeKind::Noop:
            return abandon_scripts(
                fmt::format("stnext encountered noop {} at {} in {}", node.value, top_script().ptr, state::nowscript));
        default: return abandon_scripts(fmt::format("illegal kind {} {} in stnext", to_int(node.kind), node.value));
    }
}

void carry_out(const Errand& errand) {
    switch (errand.kind) {
        case Errand::Kind::None: return;
        case Errand::Kind::Execute: return execute(curcmd());
        case Errand::Kind::Fault: return abandon_scripts(errand.message, errand.level);
        case Errand::Kind::LongRun: return look_at_the_window_now_and_then();
        case Errand::Kind::LoopVariable:
            // Both only report.
            if (errand.read) readscriptvar(errand.reference);
            if (errand.written) writescriptvar(errand.reference, 0);
            return;
    }
}

void offer_breakpoints(const ScriptInst& instance) {
    if (state::scrwatch.break_at_statements && breakpoint(BreakSpot::Statement)) return;
    const bool loop_test = curcmd().is(Flow::For) && instance.curargn == ForBody;
    if (state::scrwatch.break_at_loop_tests && loop_test) breakpoint(BreakSpot::LoopTest);
}

void advance(ScriptInst& instance) {
    if (state::scrwatch.stepping() && instance.state == ExecState::Next) {
        offer_breakpoints(instance);
        if (!script_running()) return;
    }
    if (!instance.scr && !reloadscript(instance, false)) return;
    carry_out(advance_script(instance, state::scrwatch.stepping() ? Stride::OneStep : Stride::UntilErrand));
}

// Removes the top instance. The one below resumes where it was suspended, or else gets the result of its call.
void functiondone() {
    const ScriptInst& ended = top_script();
    if (ended.scr) --ended.scr->refcount;
    --state::nowscript;
    if (!script_running() || !reloadscript(top_script(), true)) return;

    ScriptInst& below = top_script();
    if (std::exchange(below.suspended, false)) {
        state::wantimmediate = below.state == ExecState::Wait ? WantImmediate::Again : WantImmediate::AlreadyResumed;
    } else {
        state::scriptret = ended.ret;
        below.state = ExecState::Return;
    }
    if (state::scrwatch.break_at_statements) breakpoint(BreakSpot::ScriptEnd);
}

}  // namespace

void scriptinterpreter() {
    const bool was_inside = std::exchange(state::insideinterpreter, true);
    next_look_at_the_window.reset();
    if (script_running()) reloadscript(top_script(), true);
    while (script_running() && top_script().state != ExecState::Wait) {
        switch (top_script().state) {
            case ExecState::Done: functiondone(); break;
            case ExecState::None:
            case ExecState::Error: killallscripts(); break;
            default: advance(top_script());
        }
    }
    if (script_running()) top_script().cur = curcmd();
    state::insideinterpreter = was_inside;
}

bool reloadscript(ScriptInst& instance, bool update_statistics) {
    if (!instance.scr) {
        if (!attach(instance)) return false;
        if (update_statistics) ++instance.scr->totaluse;
    }
    if (update_statistics && instance.scr->lastuse <= state::scriptctr - ResumeClockTicks) {
        instance.scr->lastuse = ++state::scriptctr;
    }
    return true;
}

}  // namespace zyr
