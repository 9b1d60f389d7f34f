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
#include "foundation/heldfolders.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "foundation/removal.h"
#include "foundation/rounding.h"
#include "foundation/util.h"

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

// The folder, held and locked by this process until it ends or removes it; which tells later players that it is not
// abandoned. Another player may have found it unlocked and removed it between its making and its locking, so the lock
// counts only if the folder is still there.
bool hold_locked(OwnFolder folder) {
    if (!folder || flock(folder.descriptor(), LOCK_EX | LOCK_NB) != 0 || !folder.still_named()) return false;
    hold_until_removed(std::move(folder));
    return true;
}

// The name is easy to guess, so a folder that is already there may be someone else's and is never used.
std::optional<std::string> make_private_folder_in(std::string_view base) {
    constexpr int Attempts = 1000;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        std::string folder = absolute_path(join_path(base, temporary_folder_name()));
        if (mkdir(folder.c_str(), S_IRWXU) != 0) {
            if (errno != EEXIST) break;
            continue;
        }
        slots::own_folder_step(slots::FolderStep::Made, folder);
        if (hold_locked(OwnFolder::open_existing(OwnName(folder)))) return folder;
    }
    return std::nullopt;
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
    const Descriptor folder(open(std::string(base).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return;
    for (const std::string& name : list_open_folder(folder.get())) {
        struct stat status {};
        if (!is_temporary_folder_name(name) || fstatat(folder.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(status.st_mode) || status.st_uid != geteuid()) {
            continue;
        }
        const Descriptor left(openat(folder.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!left || flock(left.get(), LOCK_EX | LOCK_NB) != 0 || !names_open_file(folder.get(), name, left.get())) {
            continue;
        }
        const std::string path = absolute_path(join_path(base, name));
        debuginfo("Removing {}, left by a player that did not finish", path);
        remove_through(left.get(), path, true);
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

bool remake_working_folder(const std::string& folder) {
    if (hold_locked(OwnFolder::make(OwnName(folder)))) return true;
    debug("Could not make the working folder {} again: {}", folder, get_sys_err_string());
    return false;
}

std::string finddatafile(std::string_view filename) {
    for (const std::string& folder : {std::string(), data_dir, program_folder()}) {
        std::string path = join_path(folder, filename);
        if (isfile(path)) return path;
    }
    return "";
}

}  // namespace zyr
