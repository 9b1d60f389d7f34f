/*
 * Looks through an unpacked game for signs that it was made for a newer engine, and for maps with
 * parts missing. Signs of a newer format lead to future_rpg_warning(), which fills the screen once
 * for a game and then stays quiet, so the checks can call it freely. Missing map lumps are
 * reported as errors instead.
 */
#include "upgrade/checks.h"

#include <optional>
#include <string>

#include "foundation/buildinfo.h"
#include "foundation/debuglog.h"
#include "foundation/errors.h"
#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/paths.h"
#include "foundation/util.h"
#include "gamedata/binsize.h"
#include "gamedata/general.h"
#include "gamedata/lumpnames.h"
#include "gamedata/wordbuffer.h"
#include "graphics/allmodex.h"
#include "graphics/input/keyboard.h"
#include "graphics/pages.h"
#include "graphics/palette.h"
#include "graphics/uilook.h"
#include "ui/errorscreen.h"

namespace zyr {
namespace {

// The complaint is put right behind the map's number, hence the blank that it starts with.
struct RequiredLump {
    MapLump lump;
    std::string_view complaint;
};

constexpr RequiredLump RequiredMapLumps[] = {
    {MapLump::Tiles, " tilemap is missing!"},
    {MapLump::Walls, " passmap is missing!"},
    {MapLump::Foes, " foemap is missing!"},
    {MapLump::NpcLocations, " NPClocations are missing!"},
    {MapLump::NpcDefinitions, " NPCdefinitions are missing!"},
    {MapLump::DoorLinks, " doorlinks are missing!"},
};

std::optional<std::string> warned_about;  // The game last warned of, for the whole run.

void check_record_sizes() {
    const std::int64_t table_bytes = file_length(join_path(workingdir, "binsize.bin"));
    // A longer table has kinds of record that are unknown here. If 10 kinds were known, at 2 bytes
    // a word, 20 bytes would pass and 22 would warn.
    if (table_bytes > BinsizeIdCount * BytesPerWord) {
        debug("binsize.bin length {}", table_bytes);
        future_rpg_warning();
        return;
    }
    for (int number = 0; number < BinsizeIdCount; ++number) {
        const auto kind = static_cast<BinsizeId>(number);
        // Records of the known size or smaller pass. The loop goes on after a warning, so the log
        // names every kind that is too large.
        if (getbinsize(kind) <= curbinsize(kind)) continue;
        debug("getbinsize({}) = {}, but curbinsize = {}", number, getbinsize(kind), curbinsize(kind));
        future_rpg_warning();
    }
}

void check_fix_bits() {
    // A file that cannot be read counts as empty, which leaves no bits to test.
    const std::string bytes = read_file(join_path(workingdir, "fixbits.bin")).value_or("");
    for (std::size_t bit = FixBitCount; bit < 8 * bytes.size(); ++bit) {
        // Bits are numbered from the lowest of each byte: bit 19 is bit 3 of byte 2.
        if ((bytes[bit / 8] >> (bit % 8) & 1) == 0) continue;
        debug("Unknown fixbit {} set", bit);
        future_rpg_warning();
    }
}

void check_map_lumps() {
    // The general value is the highest map number, not a count: 4 means maps 0 to 4.
    for (int map = 0; map <= state::gen[Gen::MaxMap]; ++map) {
        for (const RequiredLump& required : RequiredMapLumps) {
            if (!isfile(maplumpname(map, required.lump))) {
                showerror(fmt::format("map{}{}", filenum(map), required.complaint));
            }
        }
    }
}

}  // namespace

void rpg_sanity_checks() {
    check_record_sizes();
    check_fix_bits();
    check_map_lumps();
    if (state::gen[Gen::NumElements] > MaxElements) {
        future_rpg_warning();
        // Cut down in memory after the warning, so that code reading the value later finds no more
        // than MaxElements.
        state::gen[Gen::NumElements] = MaxElements;
    }
}

void future_rpg_warning() {
    if (running_as_slave) show_wrong_spawned_version_error();

    if (warned_about == sourcerpg) return;
    // Noted before the screen is shown, so the other checks on the same game return above.
    warned_about = sourcerpg;

    debug("Unsupported RPG file!");
    const std::string download =
        build::WebAddress.empty() ? "" : fmt::format(" Download the latest version at {}", build::WebAddress);
    // Doubled braces come out single, so text colour 15 gives the code ${K15} before the heading,
    // and ${K-1} follows it.
    const std::string warning = fmt::format(
        "${{K{}}}Unsupported RPG File ${{K-1}}\n\n"
        "This game has features that are not supported in this version of {}.{}\n"
        "Press any key to continue, but be aware that some things might not work right...",
        uilook[UiColor::Text], build::Product, download);
    constexpr int Page = 0;
    clearpage(Page);
    basic_textbox(warning, uilook[UiColor::MenuItem], Page);
    setvispage(Page);
    // The page is made visible first, then faded in, in case the screen was dark when the game was
    // being loaded.
    fadein();
    waitforanykey(true);
}

void forget_future_rpg_warning() {
    // The next warning is then shown even if it is for the same game.
    warned_about.reset();
}

void clamp_value(int& value, int min, int max, std::string_view argname) {
    // With a range of 0 to 255, 300 becomes 255 and is logged, while 40 passes without a word.
    const int clamped = bound(value, min, max);
    if (clamped != value) debug("Clamped invalid {} value {} to {}", argname, value, clamped);
    value = clamped;
}

}  // namespace zyr
