/*
 * Handles command-line options that set up a run. A handler answers with the number of words it
 * has used: 0 when the option is not its own, 1 for the option alone, and 2 when the argument
 * after it was taken too. Most results land in globals that other code reads later.
 */
#include "app/options.h"

#include <cstdlib>

#include "editorlink/link.h"
#include "foundation/cmdline.h"
#include "foundation/debuglog.h"
#include "foundation/globals.h"
#include "foundation/helpscreen.h"
#include "foundation/util.h"
#include "graphics/backends/backends.h"
#include "graphics/input/replay.h"
#include "graphics/pacing.h"
#include "state/runsettings.h"

namespace zyr {

std::optional<int> errlvl_option;

namespace {

// An interval that is no integer is not used up: the answer 1 leaves the next word to be read as
// an option of its own. With 30, autosnap becomes 30 and the answer is 2.
int set_autosnap(std::string_view interval) {
    if (!is_int(interval)) {
        debug("WARNING: autosnap argument was ignored because it should be followed by an integer");
        return 1;
    }
    autosnap = str2int(interval);
    debuginfo("Autosnap mode enabled every {} ticks", autosnap);
    return 2;
}

// Without a channel name the game runs on unlinked, but a channel that fails to open ends the
// program. start_up() reads the options before it makes the temporary folder and the window, so
// exiting directly leaves neither behind.
int link_to_editor(std::string_view channel) {
    if (channel.empty()) {
        debug("-slave option ignored because channel not specified");
        return 1;
    }
    if (!channel_open_client(master_channel, channel)) {
        debug("Failed to open channel '{}'", channel);
        std::exit(EXIT_FAILURE);
    }
    running_as_slave = true;
    debuginfo("Reading commands from master channel '{}'", channel);
    return 2;
}

}  // namespace

int usage_setoption(std::string_view option, std::string_view argument) {
    if (option == "v" || option == "version") display_help_string(version_text());
    if (option == "?" || option == "help") display_help_string(usage_text(gfxbackend, gfx_describe_options()));
    if (option != "log") return 0;
    move_log_to(argument);
    return argument.empty() ? 1 : 2;
}

int common_setoption(std::string_view option, std::string_view argument) {
    if (option == "time-upgrade") {
        time_rpg_upgrade = true;
        return 1;
    }
    if (option == "full-upgrade") {
        full_upgrade = true;
        return 1;
    }
    if (option == "recordinput") {
        start_recording_input(file_to_record_to(argument));
        return 2;
    }
    if (option == "replayinput") {
        start_replaying_input(file_to_replay(argument));
        return 2;
    }
    return 0;
}

int game_setoption(std::string_view option, std::string_view argument) {
    if (option == "errlvl") {
        // errlvl_option stays as it was, and the next word is not used up.
        if (!is_int(argument)) return 1;
        errlvl_option = str2int(argument);
        return 2;
    }
    if (option == "autotest") {
        debuginfo("Autotesting mode enabled!");
        autotestmode = true;
        enable_speed_control(false);
        return 1;
    }
    if (option == "autosnap") return set_autosnap(argument);
    if (option == "slave") return link_to_editor(argument);
    return 0;
}

}  // namespace zyr
