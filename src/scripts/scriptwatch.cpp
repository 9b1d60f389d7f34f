#include "scripts/scriptwatch.h"

#include <optional>

#include "foundation/util.h"
#include "graphics/allmodex.h"
#include "graphics/input/keyboard.h"
#include "graphics/pages.h"
#include "graphics/palette.h"
#include "scripts/interpreter.h"
#include "scripts/watchpanels.h"
#include "ui/popups.h"

namespace zyr {
namespace {

using state::scrwatch;

enum class StepMode {
    None,
    ToStatement,    // A single step, or one over or out of a node.
    ToBreakpoint,   // The first one that is offered.
    ToOtherScript,  // Until the top slot is no longer `lastscriptnum`.
};

// The step that the debugger has let the game go on for. It cannot end above the awaited slot, nor below that depth.
struct Step {
    StepMode mode = StepMode::None;
    std::optional<int> waitforscript;
    std::optional<int> waitfordepth;
    int lastscriptnum = 0;
};

Step step;
WatchView view;
FrameRef bare_frame;  // The last frame of the game without the panels on it, kept while debugging.

bool still_inside_awaited_part() {
    if (!step.waitforscript) return false;
    if (state::nowscript > *step.waitforscript) return true;
    if (state::nowscript == *step.waitforscript && step.waitfordepth && top_script().depth > *step.waitfordepth) {
        return true;
    }
    step.waitforscript = step.waitfordepth = std::nullopt;
    return false;
}

// An if or a loop stops once for each test, rather than at each of its arguments.
bool is_worth_a_stop() {
    const ScriptCommand node = curcmd();
    const int argn = top_script().curargn;
    if (node.is(Flow::If)) return argn == IfThen;
    if (node.is(Flow::For)) return argn == ForBody;
    return !node.is(Flow::While) || argn == WhileBody;
}

bool step_ends_at(BreakSpot spot) {
    if (step.mode == StepMode::None) return true;
    if (step.mode == StepMode::ToOtherScript) return state::nowscript != step.lastscriptnum;
    if (!script_running()) {
        step = {};
        return false;
    }
    if (still_inside_awaited_part()) return false;
    return step.mode == StepMode::ToBreakpoint || spot != BreakSpot::Statement || is_worth_a_stop();
}

void begin_step(const Step& wanted, bool break_at_loop_tests = false) {
    step = wanted;
    scrwatch.break_at_statements = true;
    scrwatch.break_at_loop_tests = break_at_loop_tests;
}

int depth_of(int slot) {
    return script_running() ? state::scrat[slot].depth : 0;
}

void act_on(Key key) {
    const int top = state::nowscript;
    switch (key) {
        case Key::F10:
        case Key::Esc:
            scrwatch = {};
            clearkey(key);  // Or the game would act on it too.
            return;
        case Key::V: view.panel = WatchPanel{loopvar(to_int(view.panel), 0, to_int(WatchPanel::Strings), 1)}; return;
        case Key::PageUp: return select_instance(view, 1);
        case Key::PageDown: return select_instance(view, -1);
        case Key::Minus:
        case Key::KeypadMinus: return scroll_panel(view, -1);
        case Key::Equals:
        case Key::KeypadPlus: return scroll_panel(view, 1);
        case Key::F1: return show_help("script_debugger");
        case Key::P:
            scrwatch.mode = scrwatch.mode == WatchMode::Stopped ? WatchMode::Running : WatchMode::Stopped;
            return;
        case Key::N: return begin_step({.mode = StepMode::ToOtherScript, .lastscriptnum = top});
        case Key::U: return begin_step({StepMode::ToStatement, top, depth_of(top) - 1});
        case Key::W: return begin_step({StepMode::ToBreakpoint, view.selected});
        case Key::S: return begin_step({StepMode::ToStatement}, true);
        case Key::F: return begin_step({StepMode::ToStatement, top, depth_of(view.selected)}, true);
        default: return;
    }
}

}  // namespace

void cycle_script_watcher() {
    scrwatch = {.mode = WatchMode{loopvar(to_int(scrwatch.mode), 0, to_int(WatchMode::Stopped), 1)}};
    step = {};
}

bool breakpoint(BreakSpot spot) {
    if (!step_ends_at(spot)) return false;
    scrwatch = {.mode = scrwatch.mode};
    scriptwatcher();
    return true;
}

void scriptwatcher() {
    const OwnedPage last_shown(duplicatepage(vpage));
    const OwnedPage backdrop(bare_frame ? registerpage(*bare_frame) : duplicatepage(vpage));
    do {
        step = {};
        copypage(backdrop, vpage);
        draw_watch_panels(view, vpage);
        setpal(master);
        setvispage(vpage);
        act_on(getkey());
    } while (scrwatch.mode == WatchMode::Stopped && !scrwatch.stepping());

    copypage(last_shown, vpage);
    if (!scrwatch.debugging()) bare_frame.reset();
    if (script_running()) reloadscript(top_script(), false);
}

void draw_script_watcher(int page) {
    if (!scrwatch.on()) return;
    bare_frame = scrwatch.debugging() ? frame_duplicate(vpages[page].get()) : FrameRef();
    draw_watch_panels(view, page);
}

void reset_script_watcher() {
    state::scrwatch = {};
    step = {};
    view = {};
    bare_frame.reset();
}

}  // namespace zyr
