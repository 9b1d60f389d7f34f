/*
 * Runs text panels for warnings, help and text editing. Each public function builds a panel and
 * passes it a callback that handles one step of input; the panel goes on until that callback
 * returns false. Help and the editor compare the panel's text with the text they began with, and
 * ask about changes only when the two differ. Panels can open on top of one another: help shows a
 * warning or the help on help, and the editor shows help.
 */
#include "ui/popups.h"

#include <fmt/core.h>

#include "foundation/ownfiles/locations.h"
#include "graphics/input/keyboard.h"
#include "ui/helpfiles.h"
#include "ui/listcursor.h"
#include "ui/prompts.h"
#include "ui/textpanel.h"

namespace zyr {
namespace {

constexpr TextPanelLayout WarningLayout{.margin = 20, .lines = 15, .scrollbar_size = 16, .paging = Paging::Flip};
constexpr TextPanelLayout FullScreenLayout{.margin = 4, .lines = 18, .scrollbar_size = 17};
constexpr int WarningBoxStyle = 2;
constexpr int HelpBoxStyle = 1;
constexpr std::string_view HelpOnHelp = "helphelp";

// Yes and No equal the rows 0 and 1 that twochoice returns, and Cancel is the value passed for
// Esc, so the result can be cast directly.
enum class Answer { Cancel = -1, Yes, No };

Answer ask(std::string_view question) {
    return static_cast<Answer>(twochoice(question, "Yes", "No", to_int(Answer::Yes), to_int(Answer::Cancel)));
}

int lines_scrolled_by_arrows() {
    return (key_pressed(Key::Down) ? 1 : 0) - (key_pressed(Key::Up) ? 1 : 0);
}

void scroll_help(TextPanel& panel) {
    // One line less than the panel shows, so 17 of 18, which keeps a line of the old page in view.
    constexpr int PageLines = FullScreenLayout.lines - 1;
    int line = panel.first_line() + lines_scrolled_by_arrows();
    if (key_pressed(Key::PageUp)) line -= PageLines;
    if (key_pressed(Key::PageDown)) line += PageLines;
    if (key_pressed(Key::Home)) line = 0;
    if (key_pressed(Key::End)) line = panel.line_count();
    // `line` is not limited here: it may be below 0, or equal the line count after End.
    panel.scroll_to(line);
}

void try_to_edit_help(TextPanel& panel, std::string_view helpkey) {
    if (help_file_is_writeable(helpkey)) {
        panel.start_editing();
    } else {
        pop_warning(fmt::format(R"(Your "{}" folder is not writable. Try making a copy of it at "{}/zyrhelp")",
                                get_help_dir(), homedir));
    }
}

// False when the reader would rather go on editing.
bool offer_to_save_help(std::string_view helpkey, std::string_view text) {
    // No also returns true: the panel may then close, and nothing is written.
    const Answer answer = ask(fmt::format("Save changes to help for \"{}\"?", helpkey));
    if (answer == Answer::Yes) save_help_file(helpkey, text);
    return answer != Answer::Cancel;
}

// False closes the panel. Esc does so at once when the text is unchanged, and otherwise unless the
// question is cancelled.
bool update_help(TextPanel& panel, std::string_view helpkey, std::string_view loaded_text) {
    if (panel.editing()) panel.edit();
    if (!panel.takes_keys()) return true;

    if (key_pressed(Key::Esc) && (panel.text() == loaded_text || offer_to_save_help(helpkey, panel.text())))
        return false;
    // E is a command only while reading. Because edit() ran earlier in this step, it is first
    // called for the new editing session in the next one.
    if (key_pressed(Key::E) && !panel.editing()) try_to_edit_help(panel, helpkey);
    // The help on help does not open itself again, which would stack panels without end.
    if (key_held(Key::F1) && helpkey != HelpOnHelp) show_help(HelpOnHelp);
    if (panel.editing()) {
        panel.follow_cursor();
    } else {
        scroll_help(panel);
    }
    return true;
}

bool update_editor(TextPanel& panel, std::string_view helpkey, std::string_view old_text) {
    panel.edit();
    if (key_pressed(Key::Esc)) {
        const Answer answer = panel.text() == old_text ? Answer::Yes : ask("Keep changes to this text?");
        // The old text is put back because multiline_string_editor returns whatever the panel
        // holds. After Cancel the editor simply goes on.
        if (answer == Answer::No) panel.text() = old_text;
        if (answer != Answer::Cancel) return false;
    }
    if (panel.takes_keys()) {
        if (key_held(Key::F1) && !helpkey.empty()) show_help(helpkey);
        panel.follow_cursor();
    }
    return true;
}

}  // namespace

void pop_warning(std::string_view text) {
    TextPanel panel(text, WarningLayout);
    panel.set_box_style(WarningBoxStyle);
    panel.run([&] {
        // While the panel takes no keys it stays open, and a key pressed then does not dismiss it.
        if (!panel.takes_keys()) return true;
        panel.scroll_to(panel.first_line() + lines_scrolled_by_arrows());
        return !key_pressed(Key::Esc) && !enter_or_space();
    });
}

void show_help(std::string_view helpkey) {
    // Kept for the whole run, as the callback compares the panel's text with it.
    const std::string text = load_help_file(helpkey);
    setkeyrepeat();
    TextPanel panel(text, FullScreenLayout);
    panel.set_box_style(HelpBoxStyle);
    panel.run([&] { return update_help(panel, helpkey, text); });
}

// `text` must stay valid until the return, since it is compared, and perhaps restored, when the
// editor closes.
std::string multiline_string_editor(std::string_view text, std::string_view helpkey) {
    setkeyrepeat();
    TextPanel panel(text, FullScreenLayout);
    panel.start_editing();
    panel.run([&] { return update_editor(panel, helpkey, text); });
    return panel.text();
}

}  // namespace zyr
