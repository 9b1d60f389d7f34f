#include "support/freshstart.h"

#include <vector>

#include "foundation/cmdline.h"
#include "foundation/debuglog.h"
#include "foundation/errors.h"
#include "foundation/file.h"
#include "foundation/globals.h"
#include "foundation/helpscreen.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/ownfolder.h"
#include "foundation/random.h"
#include "foundation/stacks.h"
#include "graphics/allmodex.h"
#include "graphics/audio/music.h"
#include "graphics/drawmap.h"
#include "graphics/input/keyboard.h"
#include "graphics/input/mouse.h"
#include "graphics/pacing.h"
#include "graphics/pagerecords.h"
#include "graphics/pages.h"
#include "graphics/palette.h"
#include "graphics/screenshot.h"
#include "graphics/spritecache.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "support/testscreen.h"

namespace zyr {
namespace {

// Filled while the program starts, so it must already exist when the first library adds to it.
std::vector<void (*)()>& added_resets() {
    static std::vector<void (*)()> resets;
    return resets;
}

// The log that the test before held open is closed, with the folder that it was in; the folders of its game, gone with
// its own, are forgotten; the settings of the run are as the program starts with them, and so are the count of failed
// files and the stack of words.
void start_run_afresh() {
    forget_log();
    forget_screenshots();
    let_go_of_held_folders();  // Else each test's folders, gone with its own, would keep a descriptor open each.
    game.clear();
    workingdir.clear();
    tmpdir.clear();
    sourcerpg.clear();
    orig_dir.clear();
    data_dir.clear();
    homedir.clear();
    running_as_slave = false;
    cmdline_args.assign(1, "");  // The program's own name comes first.
    full_upgrade = time_rpg_upgrade = false;
    speedcontrol = DefaultFrameLength;
    setkeyrepeat();
    forget_seed();
    reset_failed_file_count();
    releasestack();
}

// The colours and the fonts, which a game or a test loads, are those of a program that has loaded none.
void forget_colours_and_fonts() {
    uilook = {};
    master = intpal = {};
    updatepal = fadestate = false;
    fonts = {};
    textfg = textbg = 0;
}

// The screen of the test before is gone, but not what it left: its pages and page records, the map's border and
// animation, the window's settings, the keys and a close request, the mouse's click and confinement, and the sound: an
// open mixer, the music's volume and description.
void forget_screen_and_input() {
    closemusic();
    forget_pages();
    setpicstuf({}, 0);
    setoutside(0);
    setanim(0, 0);
    forget_window_settings();
    forget_keyboard();
    reset_mouse();
    set_music_volume(0);
    musicbackendinfo.clear();
}

const bool added = (add_fresh_start(start_run_afresh), add_fresh_start(forget_colours_and_fonts),
                    add_fresh_start(forget_screen_and_input), true) &&
                   add_fresh_slot<slots::open_hook>() && add_fresh_slot<slots::watched_file_opened>() &&
                   add_fresh_slot<slots::watched_file_written>() && add_fresh_slot<slots::watched_file_closing>() &&
                   add_fresh_slot<slots::send_lump_modified_msg>() && add_fresh_slot<slots::showerror>() &&
                   add_fresh_slot<slots::exitprogram>() && add_fresh_slot<slots::show_wrong_spawned_version_error>() &&
                   add_fresh_slot<slots::show_help_window>() && add_fresh_slot<slots::getdefaultpal>() &&
                   add_fresh_slot<slots::own_folder_step>();

}  // namespace

void add_fresh_start(void (*reset)()) {
    added_resets().push_back(reset);
}

void start_afresh() {
    reset_test_screens();
    reset_pacing();
    palette16_empty_cache();
    sprite_destroy_cache();  // Its pictures are known by number alone, whatever game they came from.
    for (void (*reset)() : added_resets()) reset();
}

}  // namespace zyr
