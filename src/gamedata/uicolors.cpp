#include "gamedata/uicolors.h"

#include "foundation/debuglog.h"
#include "foundation/globals.h"
#include "foundation/util.h"
#include "gamedata/binsize.h"
#include "gamedata/general.h"
#include "gamedata/wordbuffer.h"

namespace zyr {
namespace {

// clang-format off
constexpr UiColors DefaultColors = {{
    0, 144, 80, 110, 240, 102, 144, 244, 215, 242, 67, 212, 215, 240, 0, 220, 110, 0,
    // The fill and edge of each box style. None has a border picture.
    242, 40,    211, 221,   83, 90,     182, 173,   100, 159,
    115, 60,    132, 156,   98, 105,    195, 204,   70, 66,
    217, 210,   87, 82,     108, 232,   54, 116,    48, 160,
}};
// clang-format on

// The slots before the box styles.
constexpr UiColors OldDefaultColors = {{0, 7, 8, 14, 15, 6, 7, 1, 2, 18, 21, 35, 37, 15, 240, 10, 14, 240}};

std::string uicolors_path() {
    return workingdir + "/uicolors.bin";
}

// Where the colours of one of the game's master palettes are.
std::optional<std::int64_t> colors_offset(int palette) {
    if (!in_bound(palette, 0, state::gen[Gen::MaxMasterPalette])) return std::nullopt;
    return record_offset(BinsizeId::UiColors, palette);
}

}  // namespace

void loaduicolors(UiColors& colors, int palette) {
    defaultuicolors(colors);
    const auto offset = colors_offset(palette);
    if (!offset) return;
    if (const auto words = read_words_at(uicolors_path(), *offset, UiColorSlots)) copy_words(*words, colors);
}

void saveuicolors(const UiColors& colors, int palette) {
    if (const auto offset = colors_offset(palette)) {
        write_words_at(uicolors_path(), *offset, colors);
    } else {
        debug("SaveUIColors: attempt to save colors out of range {}", palette);
    }
}

void defaultuicolors(UiColors& colors) {
    colors = DefaultColors;
}

void olddefaultuicolors(UiColors& colors) {
    colors = OldDefaultColors;
    // Each style is a dark and a light shade from its own row of the palette.
    for (int style = 0; style < BoxStyleCount; ++style) {
        const int row_start = 16 * (style + 1);
        colors[box_fill_slot(style)] = row_start + 2;
        colors[box_edge_slot(style)] = row_start + 12;
    }
}

}  // namespace zyr
