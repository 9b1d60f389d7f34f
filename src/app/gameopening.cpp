#include "app/gameopening.h"

#include <fmt/core.h>

#include <array>
#include <cerrno>
#include <memory>
#include <span>

#include "app/gamechoice.h"
#include "app/gamereset.h"
#include "app/options.h"
#include "editorlink/link.h"
#include "foundation/buildinfo.h"
#include "foundation/datetime.h"
#include "foundation/debuglog.h"
#include "foundation/defaultfont.h"
#include "foundation/errors.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/lumpfile.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/workingfolder.h"
#include "foundation/paths.h"
#include "foundation/platform.h"
#include "foundation/records.h"
#include "foundation/stacks.h"
#include "foundation/textformat.h"
#include "foundation/util.h"
#include "gamedata/lumpnames.h"
#include "graphics/allmodex.h"
#include "graphics/audio/music.h"
#include "graphics/backends/backends.h"
#include "graphics/pages.h"
#include "graphics/spritecache.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "saves/savegame.h"
#include "scripts/runscript.h"
#include "scripts/scriptcache.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/partytables.h"
#include "state/requests.h"
#include "state/runsettings.h"
#include "state/scriptvalues.h"
#include "state/sounds.h"
#include "ui/boxes.h"
#include "ui/slices/gameslices.h"
#include "ui/slices/slicedebug.h"
#include "upgrade/checks.h"
#include "upgrade/staging.h"
#include "upgrade/upgrade.h"
#include "world/mapdisplay.h"
#include "world/mapload.h"
#include "world/mapslices.h"
#include "world/mapstate.h"
#include "world/textbox.h"

namespace zyr {
namespace {

using FontData = std::array<int, FontWords>;

// The log and the screenshots go to the current folder, so it must be one that can be written, and one where no other
// user controls what stands, who could put the user's own files under their names: the game's, the program's, the
// user's documents, or else the user's private folder. Where another user's file has the log's name there, only the log
// goes on, to the next folder that could hold it.
void move_to_writable_folder() {
    end_debug();
    const std::array<std::string, 4> folders = {trimfilename(sourcerpg), program_folder(), homedir,
                                                users_private_folder()};
    for (const std::string& folder : folders) {
        if (folder.empty() || (folder != homedir && !diriswriteable(folder))) continue;
        if (change_to_unshared_folder(folder)) break;
    }
    if (log_dir.empty() && !can_keep_log_in(".")) {
        for (const std::string& folder : std::span(folders).subspan(1)) {
            if (folder.empty() || !can_keep_log_in(folder)) continue;
            log_dir = folder.ends_with('/') ? folder : folder + '/';
            break;
        }
    }
    start_new_debug();
}

void show_loading_banner() {
    if (state::gam.autorungame) {
        setpal(master);
    } else {
        edgeboxstyle(4, 3, 312, 14, 0, vpage);
    }
    constexpr std::string_view Banner = "Loading...";
    textcolor(uilook[UiColor::Text], 0);
    printstr(Banner, xstring(Banner, ScreenWidth / 2), 6, vpage);
    setvispage(vpage);
}

// A game that cannot be unpacked or copied for want of room is not damaged: the player says where the room is missing.
void stop_if_out_of_space(const std::string& folder) {
    if (const int error = errno; is_out_of_space(error)) fatalerror(no_space_message(folder, error));
}

// Without unpacking the rest of an archive. Returns the archinym.
std::string read_general_data() {
    const std::string folder = usepreunlump ? workingdir : tmpdir;
    errno = 0;
    if (!usepreunlump) copylump(sourcerpg, "archinym.lmp", folder, true);
    stop_if_out_of_space(folder);
    std::string archinym = readarchinym(folder, sourcerpg);
    if (!usepreunlump) copylump(sourcerpg, archinym + ".gen", folder);
    stop_if_out_of_space(folder);
    load_general_data(join_path(folder, archinym + ".gen"), "general game data missing from " + sourcerpg);
    return archinym;
}

bool is_newer_than_player() {
    if (state::gen[Gen::Version] <= CurrentFormatVersion) return false;
    debug("genVersion = {}", state::gen[Gen::Version]);
    future_rpg_warning();
    return true;
}

// A folder is played, and so upgraded, in place, unless that is impossible or might harm it: without its lock, another
// player of the user could be upgrading it too.
void make_working_copy(bool newer, bool locked) {
    if (!usepreunlump) {
        // Else only the lumps that are missing would be complained of, if any.
        if (!unlump(sourcerpg, workingdir)) {
            stop_if_out_of_space(workingdir);
            showerror(fmt::format("This game file is cut off or damaged: {}", sourcerpg));
        }
        return;
    }
    if (running_as_slave) return;

    const bool writable = may_write_in(workingdir);
    if (!writable) debuginfo("{} not writeable", workingdir);
    if (writable && locked && !newer) return;
    workingdir = working_copy_folder();
    usepreunlump = false;
    if (!copyfiles(sourcerpg, workingdir)) stop_if_out_of_space(workingdir);
}

void announce_game() {
    debuginfo(build::long_version());
    debuginfo("Runtime info: {}  {}  {}", gfxbackendinfo, musicbackendinfo, systeminfo);
    debuginfo("Playing game {} ({}) {} {}", sourcerpg, getdisplayname(" "), date_text(), time_text());
    if (running_as_slave) debuginfo("Spawned from Dravik ({})", dravik_version);
    setwindowtitle((running_as_slave ? "Testing " : "") + getdisplayname(trimpath(sourcerpg)));
}

// Returns the game's font.
FontData check_and_upgrade() {
    rpg_sanity_checks();
    FontData font{};
    getdefaultfont(font);
    xbload(game + ".fnt", font, "font missing from " + sourcerpg);
    if (running_as_slave) {
        check_game_dravik_versions_match();
    } else if (usepreunlump) {
        upgrade_in_place(font);
    } else {
        upgrade(font);
    }
    return font;
}

void set_up_scripts() {
    constexpr int HighestSuppressed = 5;
    unlump_scripts();
    err_suppress_lvl = errlvl_option.value_or(bound(state::gen[Gen::ErrorLevel] - 1, 0, HighestSuppressed));
    resetinterpreter();
    state::timers.assign(DefaultTimerCount, {});
    state::backcompat_sound_slot_mode = false;
    state::backcompat_sound_slots = {};
}

}  // namespace

void open_game() {
    prefsdir = join_path(user_data_folder(), "ZYRKANTE/" + trimextension(trimpath(sourcerpg)));
    move_to_writable_folder();
    show_loading_banner();

    // A player that was killed while it upgraded the folder may have left the upgrade half done, and another may be
    // upgrading it now.
    std::unique_ptr<FolderLock> upgrade_lock;
    if (usepreunlump && !running_as_slave) upgrade_lock = hold_folder_for_upgrade(workingdir);
    const std::string archinym = read_general_data();
    make_working_copy(is_newer_than_player(), upgrade_lock && upgrade_lock->held());
    if (!usepreunlump) upgrade_lock.reset();  // Played from a copy, which is the player's alone.
    game = join_path(workingdir, archinym);
    announce_game();
    const FontData font = check_and_upgrade();
    upgrade_lock.reset();

    fadeout(0, 0, 0);
    state::needf = 1;
    setfont(font);
    load_fset_frequencies();
    loadglobalstrings();
    state::statnames = getstatnames();
    set_up_scripts();
    releasestack();
    setupstack();

    setupgameslices();
    state::resetg = false;
    reset_game_state();
    // Only now is it known to be a game, worth a folder for its saves.
    init_save_system();
}

// The slices go first, since they point into the map data and hold pictures.
void release_game() {
    cleanup_text_box();
    cleanup_game_slices();
    state::herow = {};
    unloadmaptilesets(state::tilesets);
    state::maptiles.clear();
    state::npcs.clear();
    state::pass = state::foemap = {};
    deletezonemap(state::zmap);
}

void reset_game_final_cleanup() {
    resetinterpreter();
    release_game();
    sprite_empty_cache();
    palette16_empty_cache();
    slicedebugdump(true);
    if (state::gam.autorungame) exitprogram(true, 0);

    cleanuptemp();
    fadeout(0, 0, 0);
    stopsong();
    resetsfx();
    for (int page = 0; page <= BackdropPage; ++page) clearpage(page);
    sourcerpg.clear();
}

}  // namespace zyr
