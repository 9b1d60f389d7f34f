// The debug log: one plain line per message. A log that holds only information lines is deleted at a clean exit.
#pragma once

#include <fmt/core.h>

#include <string>
#include <string_view>

namespace zyr {

inline constexpr std::string_view LogFileName = "g_debug.txt";
inline constexpr std::string_view LogArchiveFileName = "g_debug_archive.txt";

extern std::string log_dir;  // Empty for the current folder; otherwise it ends in a slash.
// No folder can hold the log that no other user controls, so it goes to standard error alone.
extern bool log_on_standard_error;
extern bool importantdebug;      // The current log holds a line that is worth keeping.
extern std::string lastlogfile;  // The absolute path of the last log that end_debug() kept.

// Begins a new log in `log_dir`. An old one there goes to the archive, unless this run has kept it.
void start_new_debug();
// Deletes the log unless it holds an error or a warning.
void end_debug();
// Whether the folder can hold the log: it can be written, no other user controls what stands in it, and no file of
// another user's stands under the log's name.
bool can_keep_log_in(std::string_view folder);
// Closes the log and forgets all that this run knows of it, as a new process starts.
void forget_log();

// Logs an error or a warning, which makes the log outlive the run. A lone text is written as it stands.
void debug(std::string_view line);
// Logs a line of information.
void debuginfo(std::string_view line);
// Logs as debug() does from level 2 up, and as debuginfo() does below that.
void debugc(std::string_view line, int errorlevel);

template <typename First, typename... Rest>
void debug(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest) {
    debug(fmt::vformat(format, fmt::make_format_args(first, rest...)));
}

template <typename First, typename... Rest>
void debuginfo(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest) {
    debuginfo(fmt::vformat(format, fmt::make_format_args(first, rest...)));
}

// As debugc(), with the formatted line cut to 255 characters.
template <typename... Args>
void debug(int errorlevel, fmt::format_string<const Args&...> format, const Args&... args) {
    constexpr std::size_t LongestLine = 255;
    debugc(fmt::vformat(format, fmt::make_format_args(args...)).substr(0, LongestLine), errorlevel);
}

}  // namespace zyr
