// Handlers of the command-line options that belong to no one layer; see OptionHandler in foundation/cmdline.h.
#pragma once

#include <string_view>

namespace zyr {

// "v" or "version" and "?" or "help", which end the program, and "log".
int usage_setoption(std::string_view option, std::string_view argument);
// "time-upgrade", "full-upgrade", "recordinput" and "replayinput".
int common_setoption(std::string_view option, std::string_view argument);

}  // namespace zyr
