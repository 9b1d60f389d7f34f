#include "ui/errorscreen.h"

#include <fmt/core.h>

#include <string>
#include <vector>

#include "foundation/buildinfo.h"
#include "foundation/debuglog.h"
#include "foundation/errors.h"
#include "foundation/util.h"
#include "gamedata/general.h"
#include "gamedata/palettes.h"
#include "gamedata/uicolors.h"
#include "graphics/allmodex.h"
#include "graphics/input/keyboard.h"
#include "graphics/pacing.h"
#include "graphics/pages.h"
#include "graphics/palette.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "ui/boxes.h"

namespace zyr {
namespace {

constexpr int ErrorPage = 0;

// Long enough for the player to let go of the keys of the game.
constexpr int ErrorPauseMs = 200;

std::string error_screen_text(std::string_view message, bool isfatal) {
    const std::string_view choice =
        isfatal ? "Press any key to quit."
                : "Press ESC to cleanly quit, or any other key to ignore the error and try to continue.";
    std::string text = fmt::format("{}\n\nAn error has occurred! {}", message, choice);
    if (!build::ErrorReportAddress.empty()) {
        text += fmt::format("\nIf this error is unexpected, please send an e-mail to {}", build::ErrorReportAddress);
    }
    return text;
}

// The game's own colours may be faded out, or be the very thing that is broken.
void use_built_in_look() {
    load_default_master_palette(master);
    defaultuicolors(uilook);
    setpal(master);
}

void use_game_look() {
    loadpalette(master, state::gen[Gen::MasterPalette]);
    loaduicolors(uilook, state::gen[Gen::MasterPalette]);
    setpal(master);
}

}  // namespace

void basic_textbox(std::string_view message, int col, int page) {
    constexpr int Margin = 10;  // From the page's edge to the text; the box's edge lies halfway.
    constexpr int LineHeight = 10;
    constexpr int Padding = 8;
    constexpr int BoxStyleFrom1 = 3;

    const XYPair size = vpages[page]->size();
    const std::vector<std::string> lines = split(wordwrap(message, (size.x - 2 * Margin) / GlyphSize));
    const int text_height = static_cast<int>(lines.size()) * LineHeight;
    centerbox(size.x / 2, size.y / 2, size.x - Margin, text_height + 2 * Padding, BoxStyleFrom1, page);

    int y = size.y / 2 - text_height / 2;
    for (const std::string& line : lines) {
        edgeprint(line, Margin, y, col, page, true);
        y += LineHeight;
    }
}

void notification(std::string_view message) {
    basic_textbox(message, uilook[UiColor::Text], vpage);
    setvispage(vpage);
    // A game fades in only after its first frame, and a script may have something to tell before that, or while it
    // has faded the screen out to a colour of its own. The screen goes back to that colour afterwards.
    const bool was_faded_out = !fadestate;
    const MasterPalette faded = intpal;
    if (was_faded_out) fadein();
    waitforanykey(true);
    if (!was_faded_out) return;
    fadestate = false;
    fadetopal(faded);
}

void visible_debug(std::string_view message) {
    debuginfo(message);
    notification(fmt::format("{}\nPress any key...", message));
}

void show_error_screen(std::string_view message, bool isfatal) {
    if (!has_index(vpages, ErrorPage) || !vpages[ErrorPage]) return;

    use_built_in_look();
    clearpage(ErrorPage);
    basic_textbox(error_screen_text(message, isfatal), uilook[UiColor::Text], ErrorPage);
    setvispage(ErrorPage);
    setwait(ErrorPauseMs);
    dowait();

    if (getkey() == Key::Esc || isfatal) exitprogram(false, 1);
    use_game_look();
}

}  // namespace zyr
