/*
 * Loads, edits and saves the names of slice lookup codes, and lets the user choose a code. A
 * name's index in the list is its code, so rows keep their places and 0 means none. While the
 * screen is open, row 0 holds the exit caption and a blank row waits at the end for a new name;
 * both are undone before saving.
 */
#include "ui/slices/editor/lookupnames.h"

#include <algorithm>

#include "foundation/debuglog.h"
#include "foundation/globals.h"
#include "foundation/paths.h"
#include "foundation/util.h"
#include "graphics/input/keyboard.h"
#include "graphics/pages.h"
#include "ui/entry.h"
#include "ui/frameloop.h"
#include "ui/listdraw.h"
#include "ui/popups.h"
#include "ui/slices/editor/stringlist.h"
#include "ui/slices/lookupcodes.h"

namespace zyr {
namespace {

constexpr int VisibleRows = 25;
constexpr int LongestName = 40;
constexpr std::string_view NameCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _'~";

struct NamesScreen {
    LookupNames& rows;
    MenuState list;
    int chosen_code = 0;
};

std::string names_file() {
    return join_path(workingdir, "slicelookup.txt");
}

bool is_blank(const std::string& name) {
    return trim(name).empty();
}

MenuState initial_cursor(const LookupNames& rows, int start_at_code) {
    MenuState list{.last = static_cast<int>(rows.size()) - 1, .size = VisibleRows - 1};
    // The caption in row 0 and the blank last row must be in place by now: the search then finds a
    // row past 0. With names in rows 1 and 3 only, it gives 2.
    const int first_unnamed = std::ranges::find_if(rows, is_blank) - rows.begin();
    list.pt = start_at_code > 0 ? std::min(start_at_code, list.last) : first_unnamed;
    clamp_menu_state(list);
    return list;
}

bool update(NamesScreen& screen) {
    MenuState& list = screen.list;
    if (key_pressed(Key::Esc)) return false;
    if (key_pressed(Key::F1)) show_help("slice_lookup_codes");
    if (key_pressed(Key::Enter)) {
        // Enter on row 0 gives 0, no code. Esc leaves the code that the screen was opened with.
        screen.chosen_code = list.pt;
        return false;
    }
    usemenu(list);
    std::string& name = screen.rows[list.pt];
    if (list.pt > 0 && strgrabber(name, LongestName)) name = exclusive(name, NameCharacters);
    if (list.pt == list.last && !is_blank(name)) {
        // This may move the strings in memory, so `name` must not be used after it.
        screen.rows.emplace_back();
        ++list.last;
    }
    return true;
}

void draw(const NamesScreen& screen, int page) {
    clearpage(page);
    draw_fullscreen_scrollbar(screen.list, 0, page);
    standardmenu(screen.rows, screen.list, 0, 0, page, {.highlight = true});
}

void save_names(const LookupNames& names) {
    // The edited names then last only as long as the caller's list.
    if (running_as_slave) {
        debuginfo("Not saving {}: the folder is the editor's", names_file());
        return;
    }
    save_string_list(names, names_file());
}

}  // namespace

LookupNames load_slice_lookup_names() {
    return load_string_list(names_file());
}

std::string slice_lookup_code_caption(int code, const LookupNames& slicelookup) {
    if (code == 0) return "None";
    // A code outside the list shows without a name.
    return slicelookupcodename(code) + (has_index(slicelookup, code) ? " " + slicelookup[code] : "");
}

int edit_slice_lookup_codes(LookupNames& slicelookup, int start_at_code) {
    // Needs a list that has its row 0, which the clean-up below leaves in place.
    slicelookup.front() = "Previous Menu...";
    slicelookup.emplace_back();
    NamesScreen screen{slicelookup, initial_cursor(slicelookup, start_at_code), start_at_code};
    FrameLoop(OpeningKeys::Keep).run([&] { return update(screen); }, [&](int page) { draw(screen, page); });

    while (is_blank(slicelookup.back())) slicelookup.pop_back();
    // Cleared only after the loop above, which the caption stops at row 0. Otherwise a list
    // without names would be emptied entirely.
    slicelookup.front().clear();
    save_names(slicelookup);
    return screen.chosen_code;
}

}  // namespace zyr
