/*
 * Logs script errors and, unless they are suppressed, stops the game on a screen that explains
 * them and offers a menu. scripterr() builds the text and the menu, ask() loops until an item is
 * chosen, and act_on() carries the choice out. Suppression works by level or by exact place in a
 * script, and lasts until forget_error_suppression(). The count of open screens must be raised
 * before the menu is built, since it decides which items appear.
 */
#include "scripts/scripterr.h"

#include <algorithm>
#include <vector>

#include "foundation/debuglog.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/textformat.h"
#include "foundation/util.h"
#include "graphics/input/keyboard.h"
#include "graphics/pages.h"
#include "graphics/palette.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "scripts/scriptnames.h"
#include "scripts/scriptstate.h"
#include "scripts/scriptwatch.h"
#include "state/checkpoint.h"
#include "state/runsettings.h"
#include "ui/boxes.h"
#include "ui/frameloop.h"
#include "ui/menudraw.h"

namespace zyr {
namespace {

constexpr int LineHeight = 10;

// One place in one script.
struct ErrorSource {
    int script = 0;
    int ptr = 0;
    int depth = 0;

    friend bool operator==(ErrorSource, ErrorSource) = default;
};

std::vector<ErrorSource> suppressed_sources;
int open_error_screens = 0;  // The debugger, once entered from one, may meet another error.

// In the order of the menu.
enum class Choice { Ignore, SuppressAll, SuppressLevel, SuppressSource, Exit, Debugger, Reload };

struct ErrorScreen {
    std::string_view title;
    std::vector<std::string> lines;
    MenuDef menu;
    MenuState cursor;

    Choice choice() const { return static_cast<Choice>(cursor.pt); }
};

ErrorSource current_source() {
    return {top_script().id, top_script().ptr, top_script().depth};
}

bool is_suppressed(ErrorLevel level) {
    // Levels up to and including the set one are hidden. Sources count only while a script runs,
    // as there is no top script to compare otherwise.
    if (to_int(level) <= err_suppress_lvl) return true;
    return script_running() && std::ranges::count(suppressed_sources, current_source()) > 0;
}

std::string_view title_for(ErrorLevel level) {
    // The thresholds are tested from the highest down; in another order the lower ones would catch
    // the severe levels.
    if (level >= ErrorLevel::Impossible) return "Impossible error/engine bug!";
    if (level >= ErrorLevel::Bound) return "Script Error!";
    return level >= ErrorLevel::Warning ? "Script Warning" : "Script Diagnostic";
}

std::string_view preface_for(ErrorLevel level) {
    if (level >= ErrorLevel::Impossible) return "PLEASE REPORT THIS POSSIBLE ENGINE BUG\n";
    return level == ErrorLevel::Corrupt ? "Script data may be corrupt or unsupported:\n" : "";
}

// From the script that was triggered to the one that is running.
std::string call_chain() {
    constexpr std::size_t LongestChain = 150;
    if (!script_running()) return "Funny... no scripts running!";
    std::string chain = scriptname(top_script().id);
    // A suspended script did not call the one above it but was interrupted by it, so the chain
    // ends there. If A calls B and B calls C, the text reads "A -> B -> C".
    for (int slot = state::nowscript - 1; slot >= 0 && !state::scrat[slot].suspended; --slot) {
        chain.insert(0, scriptname(state::scrat[slot].id) + " -> ");
    }
    // The front is cut, because the running script stands at the end.
    if (chain.size() > LongestChain) chain = " ..." + chain.substr(chain.size() - LongestChain);
    return "  Call chain (current script last):\n" + chain;
}

void build_menu(ErrorScreen& screen, ErrorLevel level) {
    MenuDef& menu = screen.menu;
    append_menu_item(menu, "Ignore");
    append_menu_item(menu, "Don't display any more script errors");
    append_menu_item(menu, fmt::format("Set error suppression level to {}", to_int(level)));
    append_menu_item(menu, "Suppress errors from this source");
    append_menu_item(menu, "Exit game (without saving)");
    // Only the outermost error screen offers these two. They come last, and the second depends on
    // the first, so leaving them out never shifts another item away from its Choice.
    if (open_error_screens == 1) {
        append_menu_item(menu, state::scrwatch.on() ? "Return to debugger" : "Enter debugger");
        if (state::scrwatch.on()) screen.cursor.pt = to_int(Choice::Debugger);
        if (running_as_slave) append_menu_item(menu, "Reload scripts");
    }
    menu.anchor.y = MenuAlignStart;
    // Each line of text moves the menu down by one line height: 5 lines give an offset of -22, and
    // 8 lines give 8.
    menu.offset.y = LineHeight * (static_cast<int>(screen.lines.size()) - 1) - 62;
    menu.bordersize = -4;
    screen.cursor.active = true;
    init_menu_state(screen.cursor, menu);
}

void draw(ErrorScreen& screen, int page) {
    clearpage(page);
    centerbox(ScreenWidth / 2, 12, 310, 15, 3, page);
    textcolor(uilook[UiColor::Text], 0);
    printstr(screen.title, xstring(screen.title, ScreenWidth / 2), 7, page);
    int y = 25;
    for (const std::string& line : screen.lines) {
        printstr(line, 8, y, page);
        y += LineHeight;
    }
    draw_menu(screen.menu, screen.cursor, page);
    if (screen.choice() != Choice::Debugger) return;
    textcolor(uilook[UiColor::SelectedItem], 0);
    printstr("The debugger is a usability train-wreck!", 0, 184, page);
    printstr("Press F1 inside the debugger to see help", 0, 192, page);
}

Choice ask(ErrorScreen& screen) {
    setpal(master);
    const FrameLoop loop(Paging::InPlace);
    while (true) {
        loop.begin_frame();
        // An automatic test takes no input. It draws the screen once, writes a checkpoint and
        // exits with code 1.
        if (!autotestmode) {
            if (key_pressed(Key::Esc)) return Choice::Ignore;
            usemenu(screen.cursor);
            if (enter_or_space()) return screen.choice();
        }
        draw(screen, loop.page());
        loop.show();
        if (autotestmode) {
            write_checkpoint();
            exitprogram(false, 1);
        }
        loop.wait();
    }
}

void act_on(Choice choice, ErrorLevel level) {
    switch (choice) {
        case Choice::Ignore: break;
        // Errors of a level above Corrupt are still shown after this.
        case Choice::SuppressAll: err_suppress_lvl = to_int(ErrorLevel::Corrupt); break;
        case Choice::SuppressLevel: err_suppress_lvl = to_int(level); break;
        case Choice::SuppressSource:
            if (script_running()) suppressed_sources.push_back(current_source());
            break;
        case Choice::Exit: exitprogram(false, 0);
        case Choice::Debugger:
            // Assigning a whole new value also puts the watcher's other settings back to their
            // defaults.
            state::scrwatch = {.mode = WatchMode::Stopped};
            clearpage(vpage);
            scriptwatcher();
            break;
        // Scripts with attached instances keep their old code, so the one that caused the error
        // normally goes on unchanged.
        case Choice::Reload: reload_scripts(); break;
    }
}

}  // namespace

void scripterr(std::string_view message, ErrorLevel level) {
    constexpr int LineLength = 38;
    // The log gets the message even when the screen is suppressed.
    debug("Scripterr({}): {}", to_int(level), message);
    if (is_suppressed(level)) return;

    ++open_error_screens;
    const std::string text = fmt::format("{}{}\n\n{}", preface_for(level), message, call_chain());
    ErrorScreen screen{.title = title_for(level), .lines = split(wordwrap(text, LineLength))};
    build_menu(screen, level);
    act_on(ask(screen), level);
    // The keys are read afresh, so that the press that closed the screen does not act on what
    // comes next.
    setkeys();
    --open_error_screens;
}

void command_error(std::string_view message, ErrorLevel level) {
    const ScriptCommand node = curcmd();
    // Only command nodes have a name to put in front. An error met in a math or flow node is
    // reported as it stands.
    if (node.kind != NodeKind::Command) return scripterr(message, level);
    scripterr(fmt::format("{}: {}", commandname(node.value), message), level);
}

void reporterr(std::string_view message, ErrorLevel level) {
    // Code that scripts share with the rest of the game can report here: outside the interpreter
    // the message is only logged, and the level plays no part.
    if (state::insideinterpreter) return command_error(message, level);
    debug(message);
}

void forget_error_suppression() {
    err_suppress_lvl = 0;
    suppressed_sources.clear();
    open_error_screens = 0;  // An exit from an error screen leaves it counted.
}

}  // namespace zyr
