#include "ui/helpfiles.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/fileutil.h"
#include "foundation/ownfiles/descriptors.h"
#include "foundation/ownfiles/heldfolders.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/ownership.h"
#include "foundation/paths.h"
#include "foundation/util.h"
#include "ui/errorscreen.h"

namespace zyr {
namespace {

constexpr std::string_view HelpFolderName = "zyrhelp";

std::string help_file_name(std::string_view helpkey) {
    return fmt::format("{}.txt", helpkey);
}

// Where other users control what stands in the help folder, they may put a file of the user's under a help file's name,
// so nothing is written there.
bool is_shared_help_folder(const Location& folder, const std::string& shown) {
    if (!is_shared_folder(folder.folder)) return false;
    debuginfo("Other users may change what stands in {}, so no help file is written there", shown);
    return true;
}

// The help folder, opened through the folder that holds it, and made there where it is missing. It is the program's and
// not the user's alone, so it gets the rights that the user's umask gives, as any folder that the user makes; whether
// others may write in it is then asked of what was opened.
Descriptor open_or_make_help_folder(const std::string& folder) {
    const std::string above = trimfilename(folder);
    const Location holder = locate_folder(above.empty() ? "." : above);
    const std::string name = trimpath(folder);
    if (!holder || (mkdirat(holder.folder, name.c_str(), 0777) != 0 && errno != EEXIST)) return {};
    return Descriptor(openat(holder.folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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
    const std::string folder = get_help_dir();
    const Location place = locate_folder(folder);
    if (!place || is_shared_help_folder(place, folder)) return false;
    const std::string name = help_file_name(helpkey);
    struct stat status {};
    if (fstatat(place.folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        return S_ISREG(status.st_mode) && faccessat(place.folder, name.c_str(), W_OK, AT_EACCESS) == 0;
    }
    // A file without a name leaves the folder as it was. Where the file system makes none, the file is made under the
    // name and removed again, since an empty file left among the user's documents would hide the real text; only while
    // the name still leads to the file that was made.
    if (const Descriptor probe(openat(place.folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR)); probe) {
        return true;
    }
    const Descriptor made(
        openat(place.folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!made) return false;
    if (names_open_file(place.folder, name, made.get())) unlinkat(place.folder, name.c_str(), 0);
    return true;
}

void save_help_file(std::string_view helpkey, std::string_view text) {
    const std::string folder = get_help_dir();
    Descriptor opened = open_or_make_help_folder(folder);
    if (!opened) {
        visible_debug(fmt::format("\"{}\" does not exist and could not be created.", folder));
        return;
    }
    if (is_shared_help_folder(Location{.folder = opened.get()}, folder)) {
        visible_debug(fmt::format("\"{}\" may be changed by other users, so no help file is written there.", folder));
        return;
    }
    // Written in the folder that was checked, whatever comes to stand under its name meanwhile.
    const FolderHeldOpen held(std::move(opened), folder);
    const std::string path = join_path(folder, help_file_name(helpkey));
    if (!write_file(path, rtrim(text, " \r\n") + '\n')) {
        visible_debug(fmt::format("help file \"{}\" is not writeable.", path));
    }
}

}  // namespace zyr
