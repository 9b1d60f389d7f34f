// The command line: options are offered to a chain of handlers, and the words left over name the game to play.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zyr {

// Gets an option without its prefix, and the next word unless that is an option too. Returns the number of words that
// it has used: 0 when the option is not its own, 1 for the option alone, 2 for both.
using OptionHandler = int (*)(std::string_view option, std::string_view argument);

// The words that no handler took, as they were typed, from index 1 on. Element 0 stays empty.
extern std::vector<std::string> cmdline_args;

// Set by "-full-upgrade" and "-time-upgrade".
extern bool full_upgrade;
extern bool time_rpg_upgrade;

// `words` are those after the program's name. An empty word ends them.
void processcommandline(std::span<const char* const> words, std::span<const OptionHandler> handlers);

// The name of an option written after "-", "--", "/" or "/-"; nothing for any other word.
std::optional<std::string_view> commandline_flag(std::string_view word);

// Makes a path from the command line absolute against the folder that the program was started in.
std::string with_orig_path(std::string_view file_or_dir, bool add_slash = false);

// The values of "-log", "-recordinput" and "-replayinput". A bad one is explained, and ends the program with code 1.
void move_log_to(std::string_view folder);
std::string file_to_record_to(std::string_view argument);
std::string file_to_replay(std::string_view argument);

}  // namespace zyr
