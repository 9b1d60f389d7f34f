#include "ui/helpfiles.h"

#include <fmt/core.h>

#include "foundation/fileutil.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/paths.h"
#include "foundation/util.h"
#include "ui/errorscreen.h"

namespace zyr {
namespace {

constexpr std::string_view HelpFolderName = "zyrhelp";

std::string help_file_name(std::string_view helpkey) {
    return fmt::format("{}.txt", helpkey);
}

}  // namespace

bool help_dir_helper(std::string_view dirname, std::string_view fname) {
    return fname.empty() ? isdir(dirname) : isfile(join_path(dirname, fname));
}

std::string get_help_dir(std::string_view helpfile) {
    for (const std::string& parent : {homedir, program_folder(), data_dir}) {
        std::string folder = join_path(parent, HelpFolderName);
        if (!parent.empty() && help_dir_helper(folder, helpfile)) return folder;
    }
    return join_path(program_folder(), HelpFolderName);
}

std::string load_help_file(std::string_view helpkey) {
    const std::string name = help_file_name(helpkey);
    const auto lines = read_lines(join_path(get_help_dir(name), name));
    if (!lines) return fmt::format("No help found for \"{}\"", helpkey);

    std::string text;
    for (const std::string& line : *lines) text += line + '\n';
    return text;
}

bool help_file_is_writeable(std::string_view helpkey) {
    const std::string path = join_path(get_help_dir(), help_file_name(helpkey));
    const bool existed = isfile(path);
    const bool writeable = fileiswriteable(path);
    // An empty file left among the user's documents would hide the real text.
    if (writeable && !existed) safekill(path);
    return writeable;
}

void save_help_file(std::string_view helpkey, std::string_view text) {
    const std::string folder = get_help_dir();
    if (!isdir(folder) && makedir(folder) != 0) {
        visible_debug(fmt::format("\"{}\" does not exist and could not be created.", folder));
        return;
    }
    const std::string path = join_path(folder, help_file_name(helpkey));
    if (!write_file(path, rtrim(text, " \r\n") + '\n')) {
        visible_debug(fmt::format("help file \"{}\" is not writeable.", path));
    }
}

}  // namespace zyr
