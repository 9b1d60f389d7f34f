#include "foundation/ownfiles/locations.h"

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
#include <utility>

#include "foundation/datetime.h"
#include "foundation/debuglog.h"
#include "foundation/errors.h"
#include "foundation/fileutil.h"
#include "foundation/ownfiles/descriptors.h"
#include "foundation/ownfiles/heldfolders.h"
#include "foundation/ownfiles/ownership.h"
#include "foundation/ownfiles/ownfolder.h"
#include "foundation/ownfiles/removal.h"
#include "foundation/ownfiles/temporarynames.h"
#include "foundation/paths.h"
#include "foundation/random.h"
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

// The folder, held and locked by this process until it ends or removes it, which tells later players that it is not
// abandoned, and marked as the player's, which tells them that what it holds is the player's to remove once it is.
// A player of an earlier version may have found it unlocked and removed it between its making and its locking, so the
// lock counts only if the folder is still there; else the name went to another, and fails as taken (EEXIST). One that
// cannot be locked or marked otherwise, as where its file system has no inode left, is removed again, since no later
// player would remove it, and fails with the reason.
bool hold_locked(OwnFolder folder) {
    if (!folder) return false;
    const bool locked = flock(folder.descriptor(), LOCK_EX | LOCK_NB) == 0;
    if (!locked && errno != EWOULDBLOCK) {
        debug("Could not lock {}: {}", folder.path(), get_sys_err_string());
    } else if (!locked || !folder.still_named()) {
        errno = EEXIST;
        return false;
    } else if (!folder.open(WorkingFolderMark, OpenMode::New)) {
        debug(
            "Could not mark {} as the player's: {}", folder.path(),
            is_out_of_space(errno) ? no_space_message(trimfilename(rtrim(folder.path(), "/"))) : get_sys_err_string());
    } else {
        hold_until_removed(std::move(folder));
        return true;
    }
    const int error = errno;
    folder.remove_all();
    errno = error;
    return false;
}

// A folder in which working folders may be made, opened as it is named, a link of the user's too; everything in it is
// then done through that descriptor.
struct Base {
    Descriptor folder;
    std::string path;
};

std::optional<Base> open_base(const std::string& path) {
    if (path.empty()) return std::nullopt;
    Descriptor folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder || faccessat(folder.get(), ".", W_OK | X_OK, AT_EACCESS) != 0) return std::nullopt;
    return Base{std::move(folder), path};
}

// A folder of the user's own that no other user controls, opened through `holder`, and made private where it is
// missing. One of the user's, such as ~/.cache, may be a link of theirs; the player's own is not followed.
enum class Link { Followed, Refused };
std::optional<Base> open_own_subfolder(const Base& holder, const std::string& name, Link link) {
    const std::string path = join_path(holder.path, name);
    if (mkdirat(holder.folder.get(), name.c_str(), S_IRWXU) != 0 && errno != EEXIST) return std::nullopt;
    const int nofollow = link == Link::Refused ? O_NOFOLLOW : 0;
    Descriptor folder(openat(holder.folder.get(), name.c_str(), O_RDONLY | O_DIRECTORY | nofollow | O_CLOEXEC));
    struct stat status {};
    if (!folder || fstat(folder.get(), &status) != 0 || status.st_uid != geteuid() || is_shared_folder(folder.get())) {
        debug("Could not use {} for the working folder: it is not the user's own", path);
        return std::nullopt;
    }
    return Base{std::move(folder), path};
}

// The user's own folder for working folders, where the usual places are shared with other users: the runtime folder
// where it is the user's and not shared, else a private folder in the user's cache.
std::optional<Base> open_private_base() {
    std::optional<Base> runtime = open_base(environment_variable("XDG_RUNTIME_DIR"));
    struct stat status {};
    if (runtime && fstat(runtime->folder.get(), &status) == 0 && status.st_uid == geteuid() &&
        !is_shared_folder(runtime->folder.get())) {
        return runtime;
    }
    const std::optional<Base> home = open_base(environment_variable("HOME"));
    if (!home || is_shared_folder(home->folder.get())) return std::nullopt;
    const std::optional<Base> cache = open_own_subfolder(*home, ".cache", Link::Followed);
    return cache ? open_own_subfolder(*cache, "zyrkante", Link::Refused) : std::nullopt;
}

// The name is easy to guess, so a folder that is already there may be someone else's and is never used.
std::optional<std::string> make_private_folder_in(const Base& base) {
    constexpr int Attempts = 1000;  // Names differ by the second and one of a thousand numbers.
    std::string made;
    const auto make = [&](const std::string& name) {
        std::string folder = absolute_path(join_path(base.path, name));
        if (!hold_locked(OwnFolder::make_new_in(base.folder.get(), rtrim(name, "/"), folder))) return false;
        made = std::move(folder);
        return true;
    };
    if (!make_under_new_name(temporary_folder_name, make, Attempts)) return std::nullopt;
    return made;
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

// Whether the open folder is as the player leaves each working folder: this user's, private, and marked.
bool is_marked_working_folder(int folder) {
    struct stat status {};
    struct stat mark {};
    return fstat(folder, &status) == 0 && status.st_uid == geteuid() && (status.st_mode & 07777) == S_IRWXU &&
           fstatat(folder, std::string(WorkingFolderMark).c_str(), &mark, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(mark.st_mode) && mark.st_uid == geteuid();
}

// Removes the working folders that players who died left in `base`: those that the player marked as it made them, of
// this user and private, that nobody holds locked. Anything else under such a name is somebody else's.
void remove_abandoned_folders_in(const Base& base) {
    const int folder = base.folder.get();
    for (const std::string& name : list_open_folder(folder)) {
        struct stat status {};
        if (!is_temporary_folder_name(name) || fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(status.st_mode) || status.st_uid != geteuid()) {
            continue;
        }
        const Descriptor left(openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!left || flock(left.get(), LOCK_EX | LOCK_NB) != 0 || !names_open_file(folder, name, left.get()) ||
            !is_marked_working_folder(left.get())) {
            continue;
        }
        const std::string path = absolute_path(join_path(base.path, name));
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
    bool private_tried = false;
    for (const std::string& candidate : {environment_variable("TMPDIR"), environment_variable("TEMP"),
                                         environment_variable("TMP"), std::string(P_tmpdir), program_folder()}) {
        std::optional<Base> base = open_base(candidate);
        if (!base) {
            if (!candidate.empty()) {
                debuginfo("Not making the working folder in {}: {}", candidate, get_sys_err_string());
            }
            continue;
        }
        // Whoever may rename what stands in it could put the user's own things under the working folder's name.
        if (is_shared_folder(base->folder.get())) {
            debuginfo("Not making the working folder in {}: other users may rename what stands in it", candidate);
            if (std::exchange(private_tried, true) || !(base = open_private_base())) continue;
            debuginfo("Making the working folder in {} instead", base->path);
        }
        if (const auto folder = make_private_folder_in(*base)) {
            remove_abandoned_folders_in(*base);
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

std::string users_private_folder() {
    const std::optional<Base> base = open_private_base();
    return base ? base->path : std::string();
}

std::string unshared_folder_or_private(const std::string& folder) {
    const Location place = locate_folder(folder.empty() ? "." : folder);
    if (place && !is_shared_folder(place.folder)) return folder.empty() ? "." : folder;
    const std::string private_folder = users_private_folder();
    debuginfo("Other users may change what stands in {}, so the player's files go to {}", folder.empty() ? "." : folder,
              private_folder.empty() ? "no folder" : private_folder);
    return private_folder;
}

}  // namespace zyr
