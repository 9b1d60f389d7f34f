#include "app/options.h"

#include "editorlink/link.h"
#include "foundation/cmdline.h"
#include "foundation/globals.h"
#include "foundation/util.h"
#include "graphics/pacing.h"
#include "state/runsettings.h"
#include "foundation/helpscreen.h"
#include "graphics/backends/backends.h"
#include "graphics/input/replay.h"

namespace zyr {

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
