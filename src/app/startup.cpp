#include "app/startup.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "app/gamechoice.h"
#include "app/gameopening.h"
#include "app/options.h"
#include "app/slots.h"
#include "foundation/buildinfo.h"
#include "foundation/cmdline.h"
#include "foundation/datetime.h"
#include "foundation/debuglog.h"
#include "foundation/defaultfont.h"
#include "foundation/globals.h"
#include "foundation/ownfiles/heldfolders.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/removal.h"
#include "foundation/ownfiles/workingfolder.h"
#include "foundation/platform.h"
#include "foundation/stacks.h"
#include "gamedata/palettes.h"
#include "gamedata/uicolors.h"
#include "graphics/allmodex.h"
#include "graphics/audio/music.h"
#include "graphics/backends/backends.h"
#include "graphics/clock.h"
#include "graphics/input/mouse.h"
#include "graphics/input/replay.h"
#include "graphics/pages.h"
#include "graphics/palette.h"
#include "graphics/text.h"
#include "state/controls.h"
#include "state/joystick.h"
#include "state/sounds.h"
#include "upgrade/staging.h"
#include "world/mapstate.h"

namespace zyr {
namespace {

// Each option is offered to these in turn.
constexpr OptionHandler OptionHandlers[] = {backends_setoption, gfx_setoption, usage_setoption, common_setoption,
                                            game_setoption};

void delete_temporary_folder() {
    if (tmpdir.empty()) return;
    cleanuptemp();
    if (!running_as_slave) killdir(OwnName(working_copy_folder()));
    killdir(OwnName(tmpdir));
}

// The log begins in the current folder, unless another user controls what stands there and could have put a file of
// the user's under the log's names: then it begins in the user's home, or where HOME is unset or shared too, in the
// user's private folder. Where there is none of these, it goes to standard error alone.
void choose_first_log_folder() {
    if (!log_dir.empty() || can_keep_log_in(".")) return;
    const std::string home = environment_variable("HOME");
    for (const std::string& folder : {home, users_private_folder()}) {
        if (folder.empty() || !can_keep_log_in(folder)) continue;
        log_dir = folder.ends_with('/') ? folder : folder + '/';
        return;
    }
    log_on_standard_error = true;
}

}  // namespace

void start_up(std::span<const char* const> arguments) {
    ignore_file_size_signal();
    fill_slots();
    choose_first_log_folder();
    start_new_debug();
    debuginfo(build::long_version());
    debuginfo("{} {}", date_text(), time_text());

    mersenne_twister(timer());
    orig_dir = current_folder();
    processcommandline(arguments, OptionHandlers);

    set_homedir();
    tmpdir = acquiretempdir();
    setmodex();
    setupmusic();
}

void restore_defaults() {
    detect_joysticks();
    state::gen[Gen::JoystickCalibrated] = 0;
    defaultc();
    vpage = 0;
    dpage = 1;
    state::presentsong = NoSong;

    load_default_master_palette(master);
    defaultuicolors(uilook);
    std::array<int, FontWords> font{};
    getdefaultfont(font);
    setfont(font);
    setwindowtitle("Z.Y.R.KAN.T.E");
    unhidemousecursor();
}

void shut_down(bool needfade, int errorout) {
    static bool begun = false;
    if (std::exchange(begun, true)) return;

    if (needfade) fadeout(0, 0, 0);
    discard_unfinished_upgrade();
    release_game();
    releasestack();
    closemusic();
    delete_temporary_folder();
    restoremode();
    if (errorout == EXIT_SUCCESS) end_debug();
}

}  // namespace zyr
