#include "foundation/locations.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "foundation/datetime.h"
#include "foundation/debuglog.h"
#include "foundation/errors.h"
#include "foundation/fileutil.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "foundation/removal.h"
#include "foundation/rounding.h"

namespace zyr {

namespace {

constexpr std::string_view TemporaryFolderPrefix = "zyrkante";
constexpr std::string_view TemporaryFolderSuffix = ".tmp";

std::string temporary_folder_name() {
    const DateTime now = local_time();
    return fmt::format("{}{:04}{:02}{:02}{:02}{:02}{:02}.{}{}/", TemporaryFolderPrefix, now.year, now.month, now.day,
                       now.hour, now.minute, now.second, round_to_int(unseeded_random_fraction() * 1000),
                       TemporaryFolderSuffix);
}

// A descriptor of the folder, locked for as long as it stays open. Another player may have found the folder unlocked
// and removed it between its making and its locking, so the lock counts only if the folder is still there.
int locked_folder(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return -1;
    struct stat opened {};
    struct stat named {};
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0 && fstat(descriptor, &opened) == 0 &&
        lstat(folder.c_str(), &named) == 0 && opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
        return descriptor;
    }
    close(descriptor);
    return -1;
}

// The name is easy to guess, so a folder that is already there may be someone else's and is never used. The folder
// stays locked while the player runs, which tells later players that it is not abandoned.
std::optional<std::string> make_private_folder_in(std::string_view base) {
    constexpr int Attempts = 1000;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        std::string folder = absolute_path(join_path(base, temporary_folder_name()));
        if (mkdir(folder.c_str(), S_IRWXU) != 0) {
            if (errno != EEXIST) break;
            continue;
        }
        if (locked_folder(folder) >= 0) return folder;  // Held open until the program ends.
    }
    return std::nullopt;
}

bool all_digits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// Only a name that temporary_folder_name() could have given, so that nobody else's folder is taken for one.
bool is_temporary_folder_name(std::string_view name) {
    constexpr std::size_t TimeDigits = 14;
    if (!name.starts_with(TemporaryFolderPrefix) || !name.ends_with(TemporaryFolderSuffix)) return false;
    name.remove_prefix(TemporaryFolderPrefix.size());
    name.remove_suffix(TemporaryFolderSuffix.size());
    return name.size() > TimeDigits + 1 && all_digits(name.substr(0, TimeDigits)) && name[TimeDigits] == '.' &&
           all_digits(name.substr(TimeDigits + 1));
}

// Removes the working folders that players who died left in `base`: those of this user that nobody holds locked.
void remove_abandoned_folders_in(std::string_view base) {
    for (const std::string& name : findfiles(base, "", FileType::Folder, false)) {
        const std::string folder = absolute_path(join_path(base, name));
        struct stat status {};
        if (!is_temporary_folder_name(name) || lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
            status.st_uid != geteuid()) {
            continue;
        }
        const int lock = locked_folder(folder);
        if (lock < 0) continue;
        debuginfo("Removing {}, left by a player that did not finish", folder);
        remove_tree(OwnName(folder));
        close(lock);
    }
}

}  // namespace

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

std::string program_path() {
    std::array<char, PATH_MAX> path{};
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

std::string acquiretempdir() {
    for (const std::string& base : {environment_variable("TMPDIR"), environment_variable("TEMP"),
                                    environment_variable("TMP"), std::string(P_tmpdir), program_folder()}) {
        if (!diriswriteable(base)) continue;
        if (const auto folder = make_private_folder_in(base)) {
            remove_abandoned_folders_in(base);
            return *folder;
        }
    }
    fatalerror("Unable to find any writable temp dir");
}

std::string finddatafile(std::string_view filename) {
    for (const std::string& folder : {std::string(), data_dir, program_folder()}) {
        std::string path = join_path(folder, filename);
        if (isfile(path)) return path;
    }
    return "";
}

}  // namespace zyr
