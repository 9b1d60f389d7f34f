// The rows of the file browser: the drives, the folders of the current path, then its subfolders and files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/fileutil.h"
#include "foundation/geometry.h"
#include "graphics/audio/sound_sdl.h"
#include "ui/browse.h"

namespace zyr {

// The last three are listed in this order.
enum class BrowseEntryKind { Drive, PathFolder, Root, Subfolder, File, Unselectable };

struct BrowseMenuEntry {
    BrowseEntryKind kind = BrowseEntryKind::Drive;
    std::string filename;  // A drive, root or path folder ends in a slash.
    std::string caption{};
    std::string about{};
};

struct BrowseMenuState {
    std::vector<BrowseMenuEntry> tree;  // Never empty once it has been built.
    std::string nowdir;                 // Ends in a slash; empty to list only the drives.
    std::string tmp;                    // Where games' titles are unpacked.
    int treeptr = 0;                    // The cursor row.
    int treetop = 0;
    int viewsize = 0;  // Visible rows minus one.
    BrowseKind special = BrowseKind::Any;
    bool ranalready = false;  // The screen is up, so a listing can show its progress there.
    int meter = 0;
    int drivesshown = 0;  // The rows at the top that are drives; 0 to have them listed again.
    std::string alert;    // The text of the status box.
    bool showhidden = false;
    bool getdrivenames = false;  // The next listing shows the label of every drive.
    bool changed = false;        // `alert` is out of date.
    std::string fmask;
    int snd = NoSoundSlot;  // The sound effect being previewed.

    int treesize() const { return static_cast<int>(tree.size()) - 1; }
    const BrowseMenuEntry& current() const { return tree[treeptr]; }
};

constexpr int BrowseRowHeight = 9;

// The box below the rows, which holds `alert` or the progress meter.
RectType browse_status_box(const BrowseMenuState& br);

// These two draw straight on the shown page.
void clear_browse_status(const BrowseMenuState& br);
void draw_browse_meter(BrowseMenuState& br);

// Lists `nowdir` and puts the cursor on the first file, else the first subfolder, else the folder's own row.
void build_listing(BrowseMenuState& br);

// Appends the matching entries of `nowdir`, each checked for the kind of thing that is being chosen.
void browse_add_files(std::string_view wildcard, FileType filetype, BrowseMenuState& br);

// The path spelt by the rows from the root down to `row`.
std::string browse_path_to_row(const BrowseMenuState& br, int row);

}  // namespace zyr
