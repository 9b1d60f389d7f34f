/*
 * Runs the browser as a loop in which update() handles the keys and changes the BrowseMenuState,
 * and draw() then paints the whole screen from it. Moving to another folder goes through
 * open_folder(), which has build_listing() make the rows again. The `changed` flag carries news of
 * a move or a new listing to the next update(), which answers with browse_hover(). Choosing a file
 * fills `chosen` and ends the loop, after which the folder is kept and the preview is stopped.
 */
#include "ui/browse.h"

#include <fmt/core.h>

#include <algorithm>

#include "foundation/buildinfo.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/platform.h"
#include "foundation/util.h"
#include "graphics/allmodex.h"
#include "graphics/audio/music.h"
#include "graphics/backends/backends.h"
#include "graphics/input/keyboard.h"
#include "graphics/pages.h"
#include "graphics/palette.h"
#include "graphics/primitives.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "ui/boxes.h"
#include "ui/browselisting.h"
#include "ui/browsepreview.h"
#include "ui/frameloop.h"
#include "ui/listcursor.h"
#include "ui/popups.h"

namespace zyr {
namespace {

using Kind = BrowseEntryKind;

// A view size is the distance from the top row to the bottom one, so 17 shows 18 rows.
constexpr int FullViewSize = 17;  // The list of games gives up a row to the footer.
constexpr RectType FolderBox{4, 3, 312, 14};
constexpr XYPair TextInBox{4, 3};
constexpr XYPair FirstRow{10, 20};
constexpr std::size_t BandChars = 38;  // Rows with a background are padded to this width.
constexpr RectType Footer{0, 190, ScreenWidth, 10};

struct RowColors {
    UiColor foreground;
    UiColor background;
};

// By BrowseEntryKind.
constexpr RowColors KindColors[] = {
    {UiColor::MenuItem, UiColor::Highlight},       // Drive
    {UiColor::BoxEdge, UiColor::DisabledItem},     // PathFolder
    {UiColor::BoxEdge, UiColor::DisabledItem},     // Root
    {UiColor::BoxEdge, UiColor::Background},       // Subfolder
    {UiColor::MenuItem, UiColor::Background},      // File
    {UiColor::DisabledItem, UiColor::Background},  // Unselectable
};

// Where the last browser without a folder of its own was left.
std::string remember;

void print_in_box(std::string_view text, RectType box, int page) {
    const XYPair where = box.top_left() + TextInBox;
    edgeprint(text, where.x, where.y, uilook[UiColor::Text], page);
}

void draw_box(std::string_view text, RectType box, int page) {
    edgeboxstyle(box, 0, page, false, true);
    print_in_box(text, box, page);
}

void draw_footer(int page) {
    rectangle(Footer.x, Footer.y, Footer.wide, Footer.high, uilook[UiColor::DisabledItem], page);
    textcolor(uilook[UiColor::MenuItem], 0);
    printstr(fmt::format("{} {}/{}", build::version(), gfxbackend, build::MusicBackend), GlyphSize, Footer.y, page);
}

void draw_row(const BrowseMenuEntry& entry, int y, int page) {
    const RowColors colors = KindColors[to_int(entry.kind)];
    const int background = uilook[colors.background];
    std::string caption = entry.caption;
    // Colour 0 counts as no background. On any other, spaces lengthen a short caption so that the
    // coloured bands end at the same column.
    if (background != 0 && caption.size() < BandChars) caption.resize(BandChars, ' ');
    textcolor(uilook[colors.foreground], background);
    printstr(caption, FirstRow.x, y, page);
}

void draw(const BrowseMenuState& br, int page) {
    clearpage(page);
    draw_box(br.nowdir, FolderBox, page);
    draw_box(br.alert, browse_status_box(br), page);
    if (br.special == BrowseKind::Game) draw_footer(page);

    const auto row_y = [&](int row) { return FirstRow.y + (row - br.treetop) * BrowseRowHeight; };
    textcolor(uilook[UiColor::Text], 0);
    printstr(">", 0, row_y(br.treeptr), page);
    // treesize() is the index of the last row and not the number of rows, hence the `<=`.
    for (int row = br.treetop; row <= std::min(br.treetop + br.viewsize, br.treesize()); ++row) {
        draw_row(br.tree[row], row_y(row), page);
    }
}

// `folder` is taken by value because callers pass br.nowdir itself or the name in a row, and both
// are overwritten here. It must end in a slash, since file names are appended to it directly.
void open_folder(BrowseMenuState& br, std::string folder) {
    br.nowdir = std::move(folder);
    // Set before the listing is built, because build_listing() clears it when the disk cannot be
    // read. The next update() then skips browse_hover() unless the cursor moves.
    br.changed = true;
    build_listing(br);
}

void open_drive(BrowseMenuState& br) {
    clear_browse_status(br);
    // Goes straight to the visible page, as the loop draws nothing until this function has
    // returned.
    print_in_box("Reading...", browse_status_box(br), vpage);
    setvispage(vpage);

    if (hasmedia(br.current().filename)) {
        open_folder(br, br.current().filename);
    } else {
        br.alert = "No media";
        br.changed = false;
    }
}

// Returns the path when the row is a file.
std::string choose_row(BrowseMenuState& br) {
    br.alert.clear();
    br.changed = true;
    stop_browse_preview(br);
    switch (br.current().kind) {
        case Kind::Drive: open_drive(br); break;
        case Kind::PathFolder:
        // Joins the rows from the root down to the cursor: on "b/" below "/" and "a/" it opens
        // "/a/b/".
        case Kind::Root: open_folder(br, browse_path_to_row(br, br.treeptr)); break;
        case Kind::Subfolder: open_folder(br, br.nowdir + br.current().filename + '/'); break;
        case Kind::File: return br.nowdir + br.current().filename;
        case Kind::Unselectable: break;
    }
    return "";
}

void jump_to_typed_initial(BrowseMenuState& br) {
    const std::string initial = getinputtext().substr(0, 1);
    if (initial.empty()) return;
    // Starts below the cursor and wraps round, so typing a letter again goes on to the next match.
    // With five rows and the cursor on row 3, it tries 4, 0, 1 and 2.
    for (int distance = 1; distance <= br.treesize(); ++distance) {
        const int row = loopvar(br.treeptr, 0, br.treesize(), distance);
        const BrowseMenuEntry& entry = br.tree[row];
        const bool jumpable =
            entry.kind == Kind::PathFolder || entry.kind == Kind::Subfolder || entry.kind == Kind::File;
        if (jumpable && equal_ignoring_case(entry.caption.substr(0, 1), initial)) {
            br.treeptr = row;
            // Scrolls no further than needed to show the row. Going to row 30 with a view size of
            // 17 moves a top row of 0 to 13.
            br.treetop = bound(br.treetop, row - br.viewsize, row);
            br.changed = true;
            return;
        }
    }
}

// A root is its own parent.
std::string parent_folder(const std::string& folder) {
    // The closing slash is left out of the search: "/a/b/" gives "/a/", while "C:/" has no other
    // slash and comes back unchanged.
    const std::size_t slash = folder.substr(0, folder.size() - 1).rfind('/');
    return slash == std::string::npos ? folder : folder.substr(0, slash + 1);
}

void use_shortcuts(BrowseMenuState& br) {
    if (!key_held(Key::Ctrl)) {
        jump_to_typed_initial(br);
    } else if (key_pressed(Key::H)) {
        br.showhidden = !br.showhidden;
        open_folder(br, br.nowdir);
    }
    if (key_pressed(Key::F5)) {
        // With no drives counted as shown, list_drives() reads them again, this time with their
        // labels.
        br.drivesshown = 0;
        br.getdrivenames = true;
        open_folder(br, br.nowdir);
    }
    if (key_pressed(Key::Backspace)) open_folder(br, parent_folder(br.nowdir));
}

// False when the browser closes, with `chosen` set unless it was cancelled.
bool update(BrowseMenuState& br, std::string_view helpkey, std::string& chosen) {
    if (key_pressed(Key::Esc)) return false;
    if (key_pressed(Key::F1)) show_help(helpkey);
    // A listing opened further down is hovered over on the next pass, when `changed` brings
    // control back here.
    if (usemenu(br.treeptr, br.treetop, 0, br.treesize(), br.viewsize) || br.changed) {
        br.changed = false;
        browse_hover(br);
    }
    if (enter_or_space()) chosen = choose_row(br);
    if (!chosen.empty()) return false;
    use_shortcuts(br);
    return true;
}

void count_down_to_fade_in(int& needf) {
    // Called after a frame has been shown, so a count of 3 fades in after the third frame and then
    // stays at 0.
    if (needf == 1) {
        fadein();
        setkeys();
    }
    if (needf != 0) --needf;
}

}  // namespace

std::string browse(BrowseKind special, std::string& folder, std::string_view fmask, std::string_view tmp, int& needf,
                   std::string_view helpkey) {
    if (needf == 1) setpal(MasterPalette{});
    if (remember.empty()) remember = current_folder();
    // A reference, so that the assignment after the loop reaches either the caller's folder or the
    // remembered one.
    std::string& kept_folder = folder.empty() ? remember : folder;

    BrowseMenuState br;
    br.special = special;
    br.fmask = fmask;
    br.tmp = tmp;
    br.viewsize = special == BrowseKind::Game ? FullViewSize - 1 : FullViewSize;
    open_folder(br, kept_folder.ends_with('/') ? kept_folder : kept_folder + '/');

    std::string chosen;
    const FrameLoop loop;
    for (loop.begin_frame(); update(br, helpkey, chosen); loop.begin_frame()) {
        draw(br, loop.page());
        loop.show();
        count_down_to_fade_in(needf);
        loop.wait();
    }

    // This is empty if the last folder could not be read. An empty `remember` makes the next
    // browse start in the current folder.
    kept_folder = br.nowdir;
    pausesong();
    stop_browse_preview(br);
    return chosen;
}

std::string browse(BrowseKind special, std::string_view fmask, std::string_view tmp, int needf,
                   std::string_view helpkey) {
    // Being empty, it makes the other browse() use `remember`, and nothing is handed back to the
    // caller.
    std::string remembered_folder;
    return browse(special, remembered_folder, fmask, tmp, needf, helpkey);
}

void forget_browsed_folder() {
    remember.clear();
}

}  // namespace zyr
