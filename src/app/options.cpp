#include "app/options.h"

#include "foundation/cmdline.h"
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

}  // namespace zyr
