/*
 * Sorts the command line into options and leftover words, and checks the paths given to some
 * options. processcommandline() hands each word and its successor to offer(), which asks the
 * handlers in order until one claims the option; an unclaimed word goes to `cmdline_args`.
 * Relative paths are resolved against `orig_dir`, so that has to be set before a handler uses
 * them.
 */
#include "foundation/cmdline.h"

#include <cstdlib>

#include "foundation/debuglog.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/helpscreen.h"
#include "foundation/paths.h"

namespace zyr {

std::vector<std::string> cmdline_args(1);
bool full_upgrade = false;
bool time_rpg_upgrade = false;

namespace {

// Returns the number of words used.
int offer(std::string_view word, std::string_view next_word, std::span<const OptionHandler> handlers) {
    const std::optional<std::string_view> option = commandline_flag(word);
    if (!option) return 0;
    // A slash could begin an option too, but in this place it begins an absolute path.
    const std::string_view argument = next_word.starts_with('-') ? "" : next_word;
    for (const OptionHandler handler : handlers) {
        const int used = handler(*option, argument);
        // A handler may report 2 words even when its argument was blank because another option
        // follows. Counting only 1 then keeps that option from being skipped.
        if (used > 0) return argument.empty() ? 1 : used;
    }
    return 0;
}

[[noreturn]] void refuse(const std::string& explanation) {
    display_help_string(explanation, EXIT_FAILURE);
}

}  // namespace

void processcommandline(std::span<const char* const> words, std::span<const OptionHandler> handlers) {
    // Past the end this gives an empty word, which stops the loop and also serves as the last
    // word's blank argument.
    const auto word = [&](std::size_t index) -> std::string_view { return index < words.size() ? words[index] : ""; };
    for (std::size_t index = 0; !word(index).empty();) {
        const int used = offer(word(index), word(index + 1), handlers);
        // The index moves on here, since `used` is 0 and the next line adds nothing.
        if (used == 0) cmdline_args.emplace_back(word(index++));
        index += used;
    }
}

std::optional<std::string_view> commandline_flag(std::string_view word) {
    if (!word.starts_with('-') && !word.starts_with('/')) return std::nullopt;
    word.remove_prefix(1);
    if (word.starts_with('-')) word.remove_prefix(1);
    return word;
}

std::string with_orig_path(std::string_view file_or_dir, bool add_slash) {
    std::string path(file_or_dir);
    if (!is_absolute_path(path)) path.insert(0, orig_dir.ends_with('/') ? orig_dir : orig_dir + '/');
    if (add_slash && !path.ends_with('/')) path += '/';
    return path;
}

void move_log_to(std::string_view folder) {
    const std::string path = with_orig_path(folder, true);
    if (!isdir(path) || !diriswriteable(path)) {
        refuse("log dir \"" + path + "\" is not valid.\r\n" +
               "a valid argument to -log must be a writable folder that exists.");
    }
    // end_debug() finds the old log through `log_dir`, so it has to run before the folder changes,
    // and start_new_debug() after.
    end_debug();
    log_dir = path;
    start_new_debug();  // Archives a log that an earlier run kept there.
}

std::string file_to_record_to(std::string_view argument) {
    std::string path = with_orig_path(argument);
    // Opening is only a test that the file can be written; the path alone is returned.
    if (!open_own_file(OwnName(path), OpenMode::ReadWrite)) {
        refuse("input cannot be recorded to \"" + path + "\" because the file is not writeable.\r\n");
    }
    return path;
}

std::string file_to_replay(std::string_view argument) {
    std::string path = with_orig_path(argument);
    if (!fileisreadable(path)) {
        refuse("input cannot be replayed from \"" + path + "\" because the file is not readable.\r\n");
    }
    return path;
}

}  // namespace zyr
