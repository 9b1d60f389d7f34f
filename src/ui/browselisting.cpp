/*
 * Builds the rows that the browser shows. build_listing() lays them out in a fixed order: the
 * drives, the root and folders of the current path, and then the sorted contents of the folder.
 * br.drivesshown is both the number of drive rows and the index at which the path begins, so
 * whatever adds or removes drives must keep it right. Each file goes through check_file(), whose
 * verdict decides whether its row can be chosen, is only shown, or is left out.
 */
#include "ui/browselisting.h"

#include <algorithm>
#include <array>

#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/lumpfile.h"
#include "foundation/paths.h"
#include "foundation/platform.h"
#include "foundation/records.h"
#include "foundation/util.h"
#include "gamedata/wordbuffer.h"
#include "graphics/allmodex.h"
#include "graphics/bmp.h"
#include "graphics/pages.h"
#include "graphics/primitives.h"
#include "graphics/uilook.h"
#include "ui/browsechecks.h"

namespace zyr {
namespace {

using Kind = BrowseEntryKind;

enum class Verdict { Selectable, Unselectable, LeftOut };

Verdict selectable_if(bool condition) {
    return condition ? Verdict::Selectable : Verdict::Unselectable;
}

// Puts the reason in the entry's about text, so the row stays in the list and can explain itself.
Verdict refuse(BrowseMenuEntry& entry, std::string_view reason) {
    entry.about = reason;
    return Verdict::Unselectable;
}

Verdict check_music(BrowseMenuEntry& entry, const std::string& path) {
    const bool valid = validmusicfile(path, PlayableSongFormats | MusicFormats::Mp3);
    return valid ? Verdict::Selectable : refuse(entry, "Not a valid music file");
}

Verdict check_sound_effect(BrowseMenuEntry& entry, const std::string& path) {
    constexpr int LargestCompressedEffect = 500 * 1024;
    if (!validmusicfile(path, PlayableEffectFormats | MusicFormats::Mp3)) {
        return refuse(entry, "Not a valid sound effect file");
    }
    // The limit is 512000 bytes, and a file of exactly that size passes. WAV files may be larger.
    if (file_length(path) > LargestCompressedEffect && lower_case_extension(path) != "wav") {
        return refuse(entry, "File is too large (limit 500kB)");
    }
    return Verdict::Selectable;
}

Verdict check_bitmap(const std::string& path, bool (*suits)(XYPair size, int bits)) {
    const auto header = bmpinfo(path);
    // A file without a readable bitmap header gets no row at all, while a bitmap of the wrong size
    // or depth is listed but cannot be chosen.
    return header ? selectable_if(suits({header->biwidth, header->biheight}, header->bibitcount)) : Verdict::LeftOut;
}

bool suits_sprite(XYPair size, int bits) {
    return bits == 4 && size.x <= ScreenWidth && size.y <= ScreenHeight;
}

bool suits_screen(XYPair size, int bits) {
    return (bits == 8 || bits == 24) && size == XYPair{ScreenWidth, ScreenHeight};
}

// A bitmap's own palette, or one pixel for each colour.
bool suits_palette(XYPair size, int bits) {
    return bits == 8 || (bits == 24 && size == XYPair{16, 16});
}

Verdict check_palette(const std::string& path) {
    if (lower_case_extension(path) == "mas") return selectable_if(mas_format(path) != MasFormat::Invalid);
    return check_bitmap(path, suits_palette);
}

// A game's "browse.txt" is one record of two texts: its title and its about line.
Verdict read_game_title(BrowseMenuEntry& entry, const std::string& path, const std::string& tmp) {
    constexpr int TextWords = 20;
    constexpr int TextLength = 38;
    const std::string lump = "browse.txt";
    const std::string scratch = join_path(tmp, lump);

    copylump(path, lump, tmp, true);
    std::array<int, 2 * TextWords> words{};
    File copy = open_own_file(OwnName(scratch));  // The player's own copy, in its working folder.
    // Without a readable record the caption stays empty, and add_row() shows the file name
    // instead. The game can be chosen either way.
    if (loadrecord(words, copy, 2 * TextWords, 0)) {
        entry.caption = readbinstring(words, 0, TextLength);
        // The about line is the second half of the record, from word 20 of 40.
        entry.about = readbinstring(words, TextWords, TextLength);
    }
    // Every game uses the same scratch name. A copy left behind could give its title to the next
    // game that has no such lump.
    remove_own_file(OwnName(scratch));
    return Verdict::Selectable;
}

Verdict check_file(BrowseMenuEntry& entry, const BrowseMenuState& br) {
    const std::string path = br.nowdir + entry.filename;
    switch (br.special) {
        case BrowseKind::BamMusic:
        case BrowseKind::Music: return check_music(entry, path);
        case BrowseKind::SpriteBitmap: return check_bitmap(path, suits_sprite);
        case BrowseKind::ScreenBitmap: return check_bitmap(path, suits_screen);
        case BrowseKind::MasterPalette: return check_palette(path);
        case BrowseKind::SoundEffect: return check_sound_effect(entry, path);
        case BrowseKind::Game: return read_game_title(entry, path, br.tmp);
        case BrowseKind::ReloadDocument: return selectable_if(browse_sanity_check_reload(path, entry.about));
        default: return Verdict::Selectable;
    }
}

std::vector<std::string_view> file_masks(const BrowseMenuState& br) {
    switch (br.special) {
        case BrowseKind::MasterPalette: return {"*.mas", "*.bmp"};
        case BrowseKind::Music: return {"*.bam", "*.mid", "*.xm", "*.it", "*.mod", "*.s3m", "*.ogg", "*.mp3"};
        case BrowseKind::SoundEffect: return {"*.wav", "*.ogg", "*.mp3"};
        case BrowseKind::ReloadDocument: return {"*.reld", "*.reload", "*.slice", "*.rsav", "*.editor"};
        case BrowseKind::Script: return {"*.zs", "*.zss"};
        // Only the kinds that reach this line use the caller's mask; the others have fixed ones.
        default: return {br.fmask};
    }
}

void add_row(BrowseMenuState& br, BrowseMenuEntry entry) {
    if (entry.caption.empty()) entry.caption = entry.filename;
    br.tree.push_back(std::move(entry));
}

// Keeps the drives of the last listing unless they are wanted anew, or one of them was left out.
void list_drives(BrowseMenuState& br) {
    const std::vector<std::string> drives = drivelist();
    // If one of three drives was left out for the path's root, drivesshown is 2, which differs
    // from 3, and the drives are listed again.
    if (br.drivesshown != std::ssize(drives)) br.drivesshown = 0;
    // Cuts off the path and contents of the last listing, and the drives too when the count is 0.
    br.tree.resize(br.drivesshown);
    if (br.drivesshown == 0) {
        for (const std::string& root : drives) {
            add_row(br, {Kind::Drive, root, br.getdrivenames ? root + ' ' + drivelabel(root) : root});
            draw_browse_meter(br);
        }
    }
    br.drivesshown = static_cast<int>(br.tree.size());
    br.getdrivenames = false;
}

// Takes the first folder, with its slash, off the front of `path`.
std::string take_folder(std::string_view& path) {
    // Successive calls split "C:/a/b/" into "C:/", "a/" and "b/". If no slash is left, the whole
    // rest is taken.
    std::string folder(path.substr(0, std::min(path.find('/'), path.size() - 1) + 1));
    path.remove_prefix(folder.size());
    return folder;
}

void list_root(BrowseMenuState& br, const std::string& root) {
    std::string caption;
    // Reads the label of this one drive even when the drives are listed without labels, and gives
    // the root's row the same caption. If no drive matches, the caption stays empty and add_row()
    // uses the path.
    if (const auto drive = std::ranges::find(br.tree, root, &BrowseMenuEntry::filename); drive != br.tree.end()) {
        if (const std::string label = drivelabel(root); !label.empty()) drive->caption = root + ' ' + label;
        caption = drive->caption;
    }
    add_row(br, {Kind::Root, root, caption});
}

void list_path_folder(BrowseMenuState& br, const std::string& folder) {
    BrowseMenuEntry entry{Kind::PathFolder, folder};
    if (folder == "My Documents/" || folder == "MYDOCU~1/") {
        // One row stands for the whole path down to the documents.
        entry.filename = browse_path_to_row(br, br.treesize()) + folder;
        entry.caption = "My Documents/";
        br.tree.resize(br.drivesshown);
    }
    add_row(br, std::move(entry));
}

// The row of the path's root stands for its drive. Else "/", the only drive there is, would be listed twice.
void leave_out_drive_of_path(BrowseMenuState& br) {
    // The row at drivesshown is not a root when the documents' row has replaced the path.
    if (br.treesize() < br.drivesshown || br.tree[br.drivesshown].kind != Kind::Root) return;
    const auto root = br.tree.begin() + br.drivesshown;
    // The search stops at the root, so only the drives are looked through.
    const auto drive = std::ranges::find(br.tree.begin(), root, root->filename, &BrowseMenuEntry::filename);
    if (drive == root) return;
    br.tree.erase(drive);
    // The erased row moved the root up by one, and the count must follow for the path to begin at
    // the right row.
    --br.drivesshown;
}

// False when the path's drive cannot be read.
bool list_path(BrowseMenuState& br) {
    std::string_view rest = br.nowdir;
    const std::string root = take_folder(rest);
    // Tested before a row of the path is added, so that a failure leaves only the drives in the
    // list.
    if (!hasmedia(root)) return false;
    list_root(br, root);
    while (!rest.empty()) list_path_folder(br, take_folder(rest));
    leave_out_drive_of_path(br);
    return true;
}

bool worth_entering(const std::string& subfolder, BrowseKind special) {
    const std::string extension = lower_case_extension(subfolder);
    if (extension == "rpgdir") return special != BrowseKind::Game;  // It is listed as a game instead.
    if (extension == "saves") return special == BrowseKind::ReloadDocument;
    return !subfolder.ends_with(".tmp");
}

bool listed_before(const BrowseMenuEntry& a, const BrowseMenuEntry& b) {
    // The order of the kinds puts subfolders before files, and files that cannot be chosen last.
    if (a.kind != b.kind) return a.kind < b.kind;
    const int order = to_lower(a.caption).compare(to_lower(b.caption));
    // Rows with the same caption, such as two games with one title, are ordered by file name, so
    // their order does not depend on how they were found.
    return order != 0 ? order < 0 : a.filename < b.filename;
}

void list_contents(BrowseMenuState& br) {
    // An index, because adding rows may move the vector's storage and would invalidate an
    // iterator. The rows before it are not sorted, as the path must keep its order.
    const std::ptrdiff_t first_row = std::ssize(br.tree);
    for (const std::string& name : findfiles(br.nowdir, "*.*", FileType::Folder, br.showhidden)) {
        if (worth_entering(name, br.special)) add_row(br, {Kind::Subfolder, name});
        draw_browse_meter(br);
    }
    for (const std::string_view mask : file_masks(br)) browse_add_files(mask, FileType::Plain, br);
    if (br.special == BrowseKind::Game) browse_add_files("*.rpgdir", FileType::Folder, br);
    std::sort(br.tree.begin() + first_row, br.tree.end(), listed_before);
}

int starting_row(const BrowseMenuState& br) {
    int start = 0;
    for (int row = br.drivesshown; row <= br.treesize(); ++row) {
        const Kind kind = br.tree[row].kind;
        if (kind == Kind::File) return row;
        // Without a file to start on, the cursor goes to the first subfolder, or else to the last
        // folder of the path. For "/", "a/", "x/", "y/" with the last two as subfolders, `start`
        // moves to "/", "a/" and "x/", and stays there.
        if (kind != Kind::Unselectable && br.tree[start].kind != Kind::Subfolder) start = row;
    }
    return start;
}

}  // namespace

RectType browse_status_box(const BrowseMenuState& br) {
    return {4, 31 + BrowseRowHeight * br.viewsize, 312, 14};
}

void clear_browse_status(const BrowseMenuState& br) {
    const RectType box = browse_status_box(br);
    // One pixel smaller on each side, which spares the line around the box.
    rectangle(box.x + 1, box.y + 1, box.wide - 2, box.high - 2, uilook[UiColor::BoxFill], vpage);
}

void draw_browse_meter(BrowseMenuState& br) {
    constexpr int RowsPerStep = 16;
    constexpr XYPair Block{2, 5};
    // During the first listing the browser has not drawn its box yet, so there is no meter.
    if (!br.ranalready || br.treesize() % RowsPerStep != 0) return;

    const RectType box = browse_status_box(br);
    // The block stops at the right end: 308 is the most for a box 312 wide, which keeps it inside
    // the line.
    br.meter = std::min(br.meter + 1, box.wide - 2 - Block.x);
    rectangle(box.x + 1 + br.meter, box.y + 2, Block.x, Block.y, uilook[UiColor::BoxEdge], vpage);
    setvispage(vpage);
}

void build_listing(BrowseMenuState& br) {
    constexpr int RowsAboveCursor = 2;
    if (br.ranalready) clear_browse_status(br);
    br.meter = 0;
    br.treeptr = br.treetop = 0;
    list_drives(br);

    if (!br.nowdir.empty()) {
        if (!list_path(br)) {
            // Undoes the `changed` that open_folder() has set, so that the next pass does not
            // hover over a row at once. The path is emptied because the list now holds only
            // drives.
            br.changed = false;
            br.alert = "Disk not readable";
            br.nowdir.clear();
            return;
        }
        list_contents(br);
    }
    br.treeptr = starting_row(br);
    // Keeps two rows in view above the cursor without scrolling past the end. With the cursor on
    // 30 and a view size of 17, a last row of 60 gives 28, and a last row of 40 gives 23. A list
    // that fits the view starts at 0.
    br.treetop = std::max(0, std::min(br.treeptr - RowsAboveCursor, br.treesize() - br.viewsize));
    br.ranalready = true;
}

void browse_add_files(std::string_view wildcard, FileType filetype, BrowseMenuState& br) {
    for (const std::string& name : findfiles(br.nowdir, wildcard, filetype, br.showhidden)) {
        BrowseMenuEntry entry{Kind::File, name};
        const Verdict verdict = check_file(entry, br);
        if (verdict == Verdict::Unselectable) entry.kind = Kind::Unselectable;
        if (verdict != Verdict::LeftOut) add_row(br, std::move(entry));
        draw_browse_meter(br);
    }
}

std::string browse_path_to_row(const BrowseMenuState& br, int row) {
    std::string path;
    // Starts after the drives, whose names are not part of the path. The names bring their own
    // slashes, so they are simply joined.
    for (int above = br.drivesshown; above <= row; ++above) path += br.tree[above].filename;
    return path;
}

}  // namespace zyr
