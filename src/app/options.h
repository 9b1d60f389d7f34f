// Handlers of the command-line options that belong to no one layer; see OptionHandler in foundation/cmdline.h.
#pragma once

#include <optional>
#include <string_view>

namespace zyr {

// "v" or "version" and "?" or "help", which end the program, and "log".
int usage_setoption(std::string_view option, std::string_view argument);
// "time-upgrade", "full-upgrade", "recordinput" and "replayinput".
int common_setoption(std::string_view option, std::string_view argument);

// "errlvl", "autotest", "autosnap" and "slave".
int game_setoption(std::string_view option, std::string_view argument);

// The level given with "errlvl", which holds for every game of this run.
extern std::optional<int> errlvl_option;

}  // namespace zyr
