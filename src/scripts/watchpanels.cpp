/*
 * Builds the watcher's panels as lists of coloured lines and prints them over a page.
 * draw_watch_panels first brings the selection into range, then builds a lower panel with the
 * statement of the selected script and an upper one that depends on the chosen view, and shares
 * the screen's rows between them. The scroll and selection functions merely change numbers in the
 * WatchView; each offset is clamped when its list is built, because only then is the length known.
 */
#include "scripts/watchpanels.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "graphics/pages.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "scripts/interpreter.h"
#include "scripts/scriptnames.h"
#include "scripts/statementtext.h"

namespace zyr {
namespace {

constexpr int Columns = ScreenWidth / GlyphSize;
constexpr int LineHeight = GlyphSize + 1;
constexpr int Rows = ScreenHeight / LineHeight;
constexpr int CellsPerRow = 3;
constexpr int LocalsShown = 9;
constexpr int GlobalsShown = 60;
// Seven rows of three cells. A multiple of CellsPerRow keeps each global in the same column while
// scrolling.
constexpr int GlobalsScrollStep = 21;

struct Line {
    std::string text;
    UiColor color = UiColor::Text;
};
using Lines = std::vector<Line>;

constexpr EnumArray<ExecState, std::string_view, 8> StateNames = {
    {"none", "wait", "read", "return", "next", "doarg", "done", "error"}};

Line heading(std::string text) {
    return {std::move(text), UiColor::Description};
}

// Cuts the text at the screen's width, wherever that falls in a word. An empty text adds no line.
void add_broken_text(Lines& lines, std::string_view text) {
    for (std::size_t start = 0; start < text.size(); start += Columns) {
        lines.push_back({std::string(text.substr(start, Columns))});
    }
}

// The values from `first` up to but not including `end`, as `describe` writes them.
template <typename Describe>
void add_cells(Lines& lines, int first, int end, Describe describe) {
    for (int index = first; index < end; ++index) {
        // Counted from `first` and not from zero, so that a list that begins at 7 still fills its
        // first row. It also starts a new line before the first cell, which keeps the cells off
        // the heading.
        if ((index - first) % CellsPerRow == 0) lines.emplace_back();
        lines.back().text += fmt::format("{:<12} ", describe(index));
    }
}

void add_instance(Lines& lines, int slot, UiColor color) {
    const ScriptInst& instance = state::scrat[slot];
    const ScriptCommand node = current_node(instance);
    const std::string activity =
        instance.suspended ? "Suspended"
                           : fmt::format("{:<7}{:<5}{}", StateNames[instance.state], to_int(node.kind), node.value);
    // The name is cut as well as padded to 16 characters, so that a long one cannot push the depth
    // out of its column.
    lines.push_back({fmt::format("{:<16.16} {:<6}{}", fmt::format("{} {}", slot, scriptname(instance.id)),
                                 instance.depth, activity),
                     color});

    if (node.kind == NodeKind::Command) {
        const bool awaits_key = node.is(CommandId::WaitForScancode) && instance.state == ExecState::Wait;
        lines.push_back(
            {"    " + commandname(node.value) + (awaits_key ? fmt::format("({})", instance.waitarg) : ""), color});
    }
    // The bottom slot has no caller, and an instance above a suspended one is shown without the
    // line.
    if (slot > 0 && !state::scrat[slot - 1].suspended) {
        const bool by_id = current_node(state::scrat[slot - 1]).is(CommandId::RunScriptById);
        lines.push_back({fmt::format("    Called #{}{}", instance.id, by_id ? " by ID" : ""), color});
    }
}

// The top script comes first, as far as the selected one stays in sight.
void add_instances(Lines& lines, int selected) {
    constexpr int ShownAboveSelected = 3;
    lines.push_back(heading("# Name           Depth State CmdKn CmdID"));
    // With the top in slot 10 and slot 2 selected, the list starts at slot 5. One instance can add
    // three lines, so the list may end slightly longer than Rows; draw_watch_panels cuts it.
    for (int slot = std::min(state::nowscript, selected + ShownAboveSelected); slot >= 0 && lines.size() < Rows;
         --slot) {
        add_instance(lines, slot, slot == selected ? UiColor::SelectedItem : UiColor::MenuItem);
    }
}

std::string variables_heading(const ScriptData& script) {
    // `vars` includes the arguments: 5 with 2 declared arguments gives "2 arguments and 3 local
    // variables".
    if (script.vars == 0) return "Has no variables";
    if (script.args == UndeclaredArgs) return fmt::format("{} local variables and arguments:", script.vars);
    return fmt::format("{} arguments and {} local variables:", script.args, script.vars - script.args);
}

void add_locals(Lines& lines, ScriptInst& instance, int& scroll) {
    // The script's data may have been evicted, and its counts are needed for all that follows. If
    // it cannot be attached again, the panel has no locals.
    if (!reloadscript(instance, false)) return;
    const ScriptData& script = *instance.scr;
    // With 20 variables the offset ends at 12, which shows 12 to 19. With few of them the max
    // keeps the upper bound from falling below zero.
    scroll = std::clamp(scroll, 0, std::max(script.vars - LocalsShown + 1, 0));
    lines.push_back(heading(variables_heading(script)));
    add_cells(lines, scroll, std::min(scroll + LocalsShown, script.vars), [&](int index) {
        return fmt::format("{}={}", localvariablename(index, script.args), state::heap[instance.heap + index]);
    });
    lines.push_back({fmt::format("Return value = {}", instance.ret)});
}

void add_globals(Lines& lines, int& scroll) {
    // Leaves a full 60 globals from the offset on, so add_cells never reads past the last one.
    scroll = std::clamp(scroll, 0, GlobalCount - GlobalsShown);
    lines.push_back(heading("Global variables:"));
    add_cells(lines, scroll, scroll + GlobalsShown, [](int id) { return fmt::format("{}={}", id, state::global[id]); });
}

void add_strings(Lines& lines, int& scroll) {
    // All strings are broken into lines first, because the offset counts lines of the screen and a
    // long string takes several. The clamp leaves at least the last line in sight, and is 0 when
    // all strings are empty.
    Lines strings;
    for (int number = 0; number < PlotStringCount; ++number) {
        const std::string& text = state::plotstr[number].s;
        if (!text.empty()) add_broken_text(strings, fmt::format("{}: {}", number, text));
    }
    scroll = std::clamp(scroll, 0, std::max(static_cast<int>(strings.size()) - 1, 0));
    lines.push_back(heading("Plotstrings:"));
    lines.insert(lines.end(), strings.begin() + scroll, strings.end());
}

Lines upper_panel(WatchView& view) {
    Lines lines;
    if (!script_running()) lines.push_back(heading("Extended script debug mode: no scripts"));
    if (view.panel == WatchPanel::Globals) {
        add_globals(lines, view.globals_scroll);
    } else if (view.panel == WatchPanel::Strings) {
        add_strings(lines, view.strings_scroll);
    } else if (script_running()) {
        // The locals view comes here too: it keeps the list of instances above and adds the
        // variables below.
        add_instances(lines, view.selected);
    }
    return lines;
}

Lines lower_panel(WatchView& view) {
    Lines lines;
    if (!script_running()) return lines;
    if (view.panel == WatchPanel::Locals) add_locals(lines, state::scrat[view.selected], view.locals_scroll);
    add_broken_text(lines, scriptstate(view.selected));
    return lines;
}

void fit_selection(WatchView& view) {
    // Compares slot numbers, so a script that takes the place of another in the same slot does not
    // move the selection. The initial last_top of -1 makes the first drawing with a script select
    // the top one.
    if (std::exchange(view.last_top, state::nowscript) != state::nowscript) {
        view.selected = state::nowscript;
        view.locals_scroll = 0;
    }
    // The max is for a negative nowscript: std::clamp must not get an upper bound under its lower
    // one.
    view.selected = std::clamp(view.selected, 0, std::max(state::nowscript, 0));
}

void draw_lines(std::span<const Line> lines, int row, int page) {
    for (const Line& line : lines) edgeprint(line.text, 0, LineHeight * row++, uilook[line.color], page);
}

}  // namespace

void select_instance(WatchView& view, int direction) {
    view.selected += direction;
    // The offset belonged to the variables of the script selected before.
    view.locals_scroll = 0;
}

void scroll_panel(WatchView& view, int direction) {
    if (view.panel == WatchPanel::Locals) view.locals_scroll += direction * CellsPerRow;
    if (view.panel == WatchPanel::Globals) view.globals_scroll += direction * GlobalsScrollStep;
    if (view.panel == WatchPanel::Strings) view.strings_scroll += direction;
}

void draw_watch_panels(WatchView& view, int page) {
    // Has to come first, since both panels use the selected slot and lower_panel indexes the
    // instances with it.
    fit_selection(view);
    // Must stay shorter than the screen, as its size is subtracted from Rows without a sign.
    // LocalsShown and the length limit in scriptstate see to that.
    const Lines lower = lower_panel(view);
    const Lines upper = upper_panel(view);

    // Whatever does not fit can be scrolled to, except the last globals; the statement gives way to those.
    const std::size_t upper_rows =
        std::min(upper.size(), view.panel == WatchPanel::Globals ? Rows : Rows - lower.size());
    const std::size_t lower_rows = std::min(lower.size(), Rows - upper_rows);
    draw_lines(std::span(upper).first(upper_rows), 0, page);
    // If rows are short, the first lines of the lower panel go, because the current node stands at
    // the end of the statement.
    draw_lines(std::span(lower).last(lower_rows), Rows - static_cast<int>(lower_rows), page);
}

}  // namespace zyr
