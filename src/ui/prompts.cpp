/*
 * Asks the player for an answer, a file name or a colour, each in a loop of its own that returns
 * to the caller only when the prompt is over. Each prompt is an object with the state of the
 * question, an update step that returns false to end the loop, and a draw step that only shows the
 * state. The result is read from the object after the loop. Questions with two answers are
 * narrowed forms of the general choice, and the file name prompt uses one of them in turn before
 * it overwrites a file.
 */
#include "ui/prompts.h"

#include <array>
#include <optional>
#include <vector>

#include "foundation/fileutil.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/paths.h"
#include "foundation/textformat.h"
#include "foundation/util.h"
#include "graphics/input/keyboard.h"
#include "graphics/pages.h"
#include "graphics/primitives.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "ui/boxes.h"
#include "ui/entry.h"
#include "ui/errorscreen.h"
#include "ui/frameloop.h"
#include "ui/menudraw.h"
#include "ui/popups.h"

namespace zyr {
namespace {

constexpr int CenterX = ScreenWidth / 2;

// A question in a box, with its answers in a menu below it.
class ChoicePrompt {
public:
    ChoicePrompt(std::string_view caption, std::span<const std::string> choices, int defaultval, int escval,
                 std::string_view helpkey)
        : caption_(wordwrap(caption, CaptionChars)), lines_(split(caption_)), escval_(escval), helpkey_(helpkey) {
        // A new MenuDef has record 0, which is a real record; this makes it -1, for a menu that is
        // not from the file.
        clearmenudata(menu_);
        for (const std::string& choice : choices) append_menu_item(menu_, choice);
        menu_.maxrows = MaxAnswersShown;
        // The caption box grows evenly around its centre, so its lower edge moves by half the
        // extra height and the menu must follow. With three lines the extra height is 20, the edge
        // moves down by 10 and the offset goes from -20 to -10.
        menu_.offset.y = extra_height() / 2 + MenuOffsetY;
        menu_.anchor.y = MenuAlignStart;
        init_menu_state(state_, menu_);
        // Set after init_menu_state, which fits the cursor itself and could otherwise replace the
        // default.
        state_.pt = defaultval;
        state_.active = true;
    }

    int result() const { return result_; }

    // An answer clears `active`, which skips the menu's own input and ends the loop. If Esc and
    // Enter come in the same step, the later test wins and the selected row is the result.
    bool update() {
        if (key_pressed(Key::Esc)) answer(escval_);
        if (key_pressed(Key::F1) && !helpkey_.empty()) show_help(helpkey_);
        if (enter_or_space()) answer(state_.pt);
        if (state_.active) usemenu(state_);
        return state_.active;
    }

    void draw(int page) {
        // The saved screen is copied anew for each frame, so nothing of the previous frame shows
        // through.
        copypage(backdrop_, page);
        centerbox(CenterX, CaptionCenterY, textwidth(caption_) + BoxMargin, extra_height() + BoxMargin, BoxStyleFrom1,
                  page);
        // Centres the block of lines on the box. One line starts at 70 - 5 = 65; three start at 70
        // - 15 = 55 and follow at 65 and 75.
        int y = CaptionCenterY - (extra_height() + LineHeight) / 2;
        for (const std::string& line : lines_) {
            edgeprint(line, xstring(line, CenterX), y, uilook[UiColor::MenuItem], page);
            y += LineHeight;
        }
        draw_menu(menu_, state_, page);
        if (!helpkey_.empty()) edgeprint("F1 Help", 0, ScreenHeight - LineHeight, uilook[UiColor::MenuItem], page);
    }

private:
    static constexpr int CaptionChars = 37;
    static constexpr int CaptionCenterY = 70;
    static constexpr int LineHeight = 10;
    static constexpr int BoxMargin = 16;
    static constexpr int BoxStyleFrom1 = 2;
    static constexpr int MenuOffsetY = -20;
    static constexpr int MaxAnswersShown = 10;

    // Of the caption's lines after the first.
    int extra_height() const { return LineHeight * (static_cast<int>(lines_.size()) - 1); }

    // `value` is a row, which equals the index in the caller's choices because no answer is
    // hidden, or the caller's Esc value, which need not be a row.
    void answer(int value) {
        result_ = value;
        state_.active = false;
    }

    // Must be declared before `lines_`, which is initialised from it.
    std::string caption_;
    std::vector<std::string> lines_;
    int escval_;
    // Only a view, so the caller's key must outlive the prompt.
    std::string_view helpkey_;
    MenuDef menu_;
    MenuState state_;
    // Taken when the prompt is built, before it draws anything, so it holds the screen that the
    // prompt covers.
    OwnedPage backdrop_{duplicatepage(vpage)};
    int result_ = 0;
};

struct FileNamePrompt {
    std::string_view query;
    std::string ext;
    // A string of its own, since it may come from the temporary result of current_folder().
    std::string folder;
    std::string_view helpkey;
    // Without the extension, which is kept apart so that the player cannot edit it.
    std::string name;
    bool allow_overwrite = false;
    bool flash = false;
    bool accepted = false;
};

// False keeps the prompt open with the name as typed: for an empty name, for a file that exists
// and may not be overwritten, or when the player declines to overwrite it.
bool may_use_name(const FileNamePrompt& prompt) {
    if (prompt.name.empty()) return false;
    const std::string filename = prompt.name + prompt.ext;
    if (!isfile(join_path(prompt.folder, filename))) return true;
    if (prompt.allow_overwrite) return yesno("File already exists, overwrite?");
    notification(filename + " already exists");
    return false;
}

// Returns false to end the prompt, either on Esc, with `accepted` still false, or once a name is
// accepted.
bool update(FileNamePrompt& prompt) {
    constexpr int LongestName = 40;
    prompt.flash = !prompt.flash;
    if (key_pressed(Key::Esc)) return false;
    if (key_pressed(Key::F1)) show_help(prompt.helpkey);

    strgrabber(prompt.name, LongestName);
    prompt.name = fixfilename(prompt.name);
    if (key_pressed(Key::Enter)) {
        // Trimmed only on Enter. Doing it in every step would remove a space as soon as it was
        // typed, before the next word could follow.
        prompt.name = trim(prompt.name);
        prompt.accepted = may_use_name(prompt);
    }
    return !prompt.accepted;
}

void draw(const FileNamePrompt& prompt, int page) {
    constexpr int QueryY = 20;
    constexpr int LabelY = 35;
    constexpr int FolderY = 45;
    constexpr int NameY = 60;
    constexpr int NameBackground = 1;
    constexpr std::string_view Label = "Output directory: ";
    const auto centered = [](std::string_view text) { return CenterX - textwidth(text) / 2; };

    clearpage(page);
    textcolor(uilook[UiColor::Text], 0);
    printstr(prompt.query, centered(prompt.query), QueryY, page);
    printstr(Label, centered(Label), LabelY, page);
    printstr(prompt.folder, xstring(prompt.folder, CenterX), FolderY, page);

    // The name and its extension are centred as one text, so the extension stays attached to the
    // name while it grows.
    const int name_x = centered(prompt.name + prompt.ext);
    textcolor(flashing_color(UiColor::SelectedItem, prompt.flash), NameBackground);
    printstr(prompt.name, name_x, NameY, page);
    textcolor(uilook[UiColor::Text], uilook[UiColor::Highlight]);
    printstr(prompt.ext, name_x + textwidth(prompt.name), NameY, page);
}

constexpr int PaletteSide = 16;
constexpr int PaletteColors = PaletteSide * PaletteSide;

struct ColorPicker {
    XYPair cursor;
    int outline_color = 0;  // Runs through the palette, so that the cursor shows on any colour.
    // Empty until a colour is confirmed, which tells a choice from Esc.
    std::optional<int> chosen{};
};

bool update(ColorPicker& picker) {
    picker.outline_color = (picker.outline_color + 1) % PaletteColors;
    if (key_pressed(Key::Esc)) return false;
    if (key_pressed(Key::F1)) show_help("color_browser");
    if (enter_or_space()) {
        // The cursor's column and row give the colour number: column 3 in row 2 is 2 * 16 + 3 =
        // 35.
        picker.chosen = int_from_xy(picker.cursor, PaletteSide, PaletteSide);
        return false;
    }
    // `place` is a reference to one axis of the cursor, and is kept within 0 to 15.
    const auto move = [](Key key, int& place, int step) {
        if (key_pressed(key)) place = loopvar(place, 0, PaletteSide - 1, step);
    };
    move(Key::Up, picker.cursor.y, -1);
    move(Key::Down, picker.cursor.y, 1);
    move(Key::Left, picker.cursor.x, -1);
    move(Key::Right, picker.cursor.x, 1);
    return true;
}

void draw(const ColorPicker& picker, int page) {
    constexpr int CellSize = 12;
    constexpr XYPair GridCorner{64, 0};

    clearpage(page);
    for (int color = 0; color < PaletteColors; ++color) {
        // The reverse of the conversion made on choosing, so the cell under the cursor shows the
        // colour it returns. Colour 35 is cell (3, 2), with its corner at 64 + 36 = 100 and 24.
        const XYPair cell = xy_from_int(color, PaletteSide, PaletteSide);
        const XYPair corner = GridCorner + cell * CellSize;
        if (cell == picker.cursor) {
            edgebox(corner.x, corner.y, CellSize, CellSize, color, picker.outline_color, page);
        } else {
            rectangle(corner.x, corner.y, CellSize, CellSize, color, page);
        }
    }
}

}  // namespace

int multichoice(std::string_view caption, std::span<const std::string> choices, int defaultval, int escval,
                std::string_view helpkey) {
    ChoicePrompt prompt(caption, choices, defaultval, escval, helpkey);
    FrameLoop(Paging::InPlace).run([&] { return prompt.update(); }, [&](int page) { prompt.draw(page); });
    setkeys();  // The closing key must not reach the caller's screen.
    return prompt.result();
}

int twochoice(std::string_view caption, std::string_view first, std::string_view second, int defaultval, int escval,
              std::string_view helpkey) {
    // multichoice receives a span of this array, which lives until the call has returned.
    const std::array choices{std::string(first), std::string(second)};
    return multichoice(caption, choices, defaultval, escval, helpkey);
}

bool yesno(std::string_view caption, bool defaultval, bool escval) {
    // Yes is row 0 and No is row 1, so the default and the Esc value must be turned into rows, and
    // the answer back into a bool.
    const auto row_of = [](bool yes) { return yes ? 0 : 1; };
    return twochoice(caption, "Yes", "No", row_of(defaultval), row_of(escval)) == row_of(true);
}

std::string inputfilename(std::string_view query, std::string_view ext, std::string_view directory,
                          std::string_view helpkey, std::string_view default_name, bool allow_overwrite) {
    FileNamePrompt prompt{
        .query = query,
        .ext = std::string(ext),
        .folder = directory.empty() ? current_folder() : std::string(directory),
        .helpkey = helpkey,
        .name = std::string(default_name),
        .allow_overwrite = allow_overwrite,
    };
    FrameLoop().run([&] { return update(prompt); }, [&](int page) { draw(prompt, page); });
    // The path comes without the extension, although the check for an existing file includes it:
    // the name "a" with ".txt" returns the folder joined with "a". Esc gives an empty string.
    return prompt.accepted ? join_path(prompt.folder, prompt.name) : "";
}

int color_browser_256(int start_color) {
    ColorPicker picker{.cursor = xy_from_int(start_color, PaletteSide, PaletteSide)};
    FrameLoop().run([&] { return update(picker); }, [&](int page) { draw(picker, page); });
    // After Esc the caller gets its own number back unchanged.
    return picker.chosen.value_or(start_color);
}

// Cells are numbered row by row. In a grid 16 wide, 35 gives column 35 % 16 = 3 and row 35 / 16 =
// 2. `n` is first brought into the range of the grid.
XYPair xy_from_int(int n, int wide, int high) {
    const int cell = loopvar(n, 0, wide * high - 1, 0);
    return {cell % wide, cell / wide};
}

// Only the final number is limited, not each coordinate. In a 16 by 16 grid, (20, 15) gives 260
// and is cut to 255, while (20, 2) gives 52, which is column 4 of the next row.
int int_from_xy(XYPair pair, int wide, int high) {
    return bound(pair.y * wide + pair.x, 0, wide * high - 1);
}

}  // namespace zyr
