/*
 * Asks the system for the process's folders and changes the current one, with "" or false where
 * that fails. The search for support files tries a relative name against the current folder, so an
 * earlier change of folder alters what it finds.
 */
#include "foundation/ownfiles/locations.h"

#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>

#include "foundation/fileutil.h"
#include "foundation/ownfiles/heldfolders.h"
#include "foundation/ownfiles/ownership.h"
#include "foundation/paths.h"

namespace zyr {

std::string environment_variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string current_folder() {
    std::array<char, PATH_MAX> path{};
    return getcwd(path.data(), path.size()) ? path.data() : "";
}

bool change_folder(std::string_view folder) {
    return chdir(existing_spelling(folder).c_str()) == 0;
}

bool change_to_unshared_folder(std::string_view folder) {
    const Location place = locate_folder(existing_spelling(folder));
    // The check and the move use one descriptor, so a folder put under the path between them is
    // not entered.
    return place && !is_shared_folder(place.folder) && fchdir(place.folder) == 0;
}

std::string program_path() {
    std::array<char, PATH_MAX> path{};
    // Resolves the link, so that a program started through a symbolic link still finds its real
    // folder.
    return realpath("/proc/self/exe", path.data()) ? path.data() : "";
}

std::string program_folder() {
    return trimfilename(program_path());
}

void set_homedir() {
    const std::string home = environment_variable("HOME");
    const std::string documents = existing_spelling(join_path(home, "Documents"));
    homedir = isdir(documents) ? documents : home;
}

std::string finddatafile(std::string_view filename) {
    // The first match wins: a file found as named hides one beside the program.
    for (const std::string& folder : {std::string(), data_dir, program_folder()}) {
        std::string path = join_path(folder, filename);
        if (isfile(path)) return path;
    }
    return "";
}

}  // namespace zyr
