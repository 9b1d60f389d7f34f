#include "foundation/ownfiles/workingfolder.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "foundation/datetime.h"
#include "foundation/debuglog.h"
#include "foundation/errors.h"
#include "foundation/fileutil.h"
#include "foundation/ownfiles/heldfolders.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/ownership.h"
#include "foundation/ownfiles/ownfolder.h"
#include "foundation/ownfiles/removal.h"
#include "foundation/ownfiles/temporarynames.h"
#include "foundation/paths.h"
#include "foundation/util.h"

namespace zyr {

namespace {

constexpr std::string_view TemporaryFolderPrefix = "zyrkante";
constexpr std::string_view TemporaryFolderSuffix = ".tmp";
constexpr std::size_t TimeDigits = 14;
constexpr std::size_t RandomDigits = 20;  // Any 64-bit number, with its leading zeros.

// The folders that the player made, by device and inode, and the working folders of this process by the path that the
// player knows them by. Of those that this process made, the descriptor too: one counts only while that still leads
// to it, and so holds it, since another folder may be given the inode of one that is gone.
struct MadeFolder {
    dev_t device = 0;
    ino_t inode = 0;
    int descriptor = -1;
};
struct OwnWorkingFolder {
    std::string path;  // With its trailing slash.
};

// "" where the system's random source gives nothing, with errno set.
std::string temporary_folder_name() {
    std::uint64_t number = 0;
    ssize_t got = -1;
    do {
        got = getrandom(&number, sizeof number, 0);
    } while (got < 0 && errno == EINTR);
    if (got != sizeof number) {
        if (got >= 0) errno = EAGAIN;
        return "";
    }
    const DateTime now = local_time();
    return fmt::format("{}{:04}{:02}{:02}{:02}{:02}{:02}.{:0{}}{}", TemporaryFolderPrefix, now.year, now.month, now.day,
                       now.hour, now.minute, now.second, number, RandomDigits, TemporaryFolderSuffix);
}

bool is_private(const struct stat& status) {
    return status.st_uid == geteuid() && (status.st_mode & 07777) == S_IRWXU;
}

// Puts the record of `folder` in the open working folder. The name is made at once, empty, and so is whole as soon as
// it is there.
bool write_record(int working, const struct stat& folder) {
    const Descriptor record(openat(working, mark_name(folder.st_ino).c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    return static_cast<bool>(record);
}

bool holds_record_of(int records, const struct stat& folder) {
    struct stat record {};
    return records >= 0 && fstatat(records, mark_name(folder.st_ino).c_str(), &record, AT_SYMLINK_NOFOLLOW) == 0 &&
           is_own_kind(record) && record.st_dev == folder.st_dev;
}

// The folders that the open working folder records, read before its removal takes the records away.
std::vector<MadeFolder> recorded_in(int working) {
    std::vector<MadeFolder> recorded;
    for (const std::string& name : list_open_folder(working)) {
        if (!name.starts_with(WorkingFolderMark)) continue;
        const std::string_view number = std::string_view(name).substr(WorkingFolderMark.size());
        struct stat record {};
        ino_t inode = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), inode);
        if (error == std::errc() && end == number.data() + number.size() &&
            fstatat(working, name.c_str(), &record, AT_SYMLINK_NOFOLLOW) == 0 && is_own_kind(record)) {
            recorded.push_back({.device = record.st_dev, .inode = inode});
        }
    }
    return recorded;
}

bool is_among(const std::vector<MadeFolder>& folders, const struct stat& folder) {
    return std::ranges::any_of(folders, [&](const MadeFolder& entry) {
        return entry.device == folder.st_dev && entry.inode == folder.st_ino;
    });
}

// The folder, held and locked by this process until it ends or removes it, which tells later players that it is not
// abandoned, and marked as the player's, which tells them that what it holds is the player's to remove once it is.
// Until the mark is there the folder is empty, and a later start takes an empty one for what a player killed at once
// left. A player that removed such a one between its making and its locking leaves the lock counting for nothing, so
// it counts only if the folder is still there; else the name went to another, and fails as taken (EEXIST). One that
// cannot be locked or marked otherwise, as where its file system has no inode left, is removed again, since no later
// player would remove it, and fails with the reason.
bool hold_locked(OwnFolder folder) {
    if (!folder) return false;
    const bool locked = flock(folder.descriptor(), LOCK_EX | LOCK_NB) == 0;
    struct stat status {};
    if (!locked && errno != EWOULDBLOCK) {
        debug("Could not lock {}: {}", folder.path(), get_sys_err_string());
    } else if (!locked || !folder.still_named()) {
        errno = EEXIST;
        return false;
    } else if (fstat(folder.descriptor(), &status) != 0 || !write_record(folder.descriptor(), status)) {
        debug(
            "Could not mark {} as the player's: {}", folder.path(),
            is_out_of_space(errno) ? no_space_message(trimfilename(rtrim(folder.path(), "/"))) : get_sys_err_string());
    } else {
        SharedList<OwnWorkingFolder>& working = shared_list<OwnWorkingFolder>();
        {
            const std::lock_guard lock(working.mutex);
            working.entries.push_back({.path = rtrim(folder.path(), "/") + "/"});
        }
        hold_until_removed(std::move(folder));
        return true;
    }
    const int error = errno;
    folder.remove_all();
    errno = error;
    return false;
}

// A place in which working folders may be made, opened as it is named, a link of the user's too; everything in it is
// then done through that descriptor.
using Base = PrivateFolder;

void pass_over(std::string_view path, std::string_view reason) {
    debuginfo("Not making the working folder in {}: {}", path, reason);
}

std::optional<Base> open_base(const std::string& path) {
    if (path.empty()) return std::nullopt;
    Descriptor folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder || faccessat(folder.get(), ".", W_OK | X_OK, AT_EACCESS) != 0) {
        pass_over(path, get_sys_err_string());
        return std::nullopt;
    }
    return Base{std::move(folder), path};
}

// Why the open folder may not hold what is the user's alone; "" where it may.
std::string why_not_own(int folder) {
    struct stat status {};
    if (fstat(folder, &status) != 0) return get_sys_err_string();
    if (status.st_uid != geteuid()) return "it belongs to another user";
    if (is_shared_folder(folder)) return "other users may rename what stands in it";
    return "";
}

// A folder of the user's own that no other user controls, opened through `holder`, and made private where it is
// missing. One of the user's, such as ~/.cache, may be a link of theirs; the player's own is not followed.
enum class Link { Followed, Refused };
std::optional<Base> open_own_subfolder(const Base& holder, const std::string& name, Link link) {
    const std::string path = join_path(holder.path, name);
    if (mkdirat(holder.folder.get(), name.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
        pass_over(path, is_out_of_space(errno) ? no_space_message(holder.path) : get_sys_err_string());
        return std::nullopt;
    }
    const int nofollow = link == Link::Refused ? O_NOFOLLOW : 0;
    Descriptor folder(openat(holder.folder.get(), name.c_str(), O_RDONLY | O_DIRECTORY | nofollow | O_CLOEXEC));
    if (!folder) {
        const int error = errno;
        struct stat standing {};
        const bool named = fstatat(holder.folder.get(), name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) == 0;
        pass_over(path, !named                       ? std::string(std::strerror(error))
                        : S_ISLNK(standing.st_mode)  ? "it is a link, which the player does not follow there"
                        : !S_ISDIR(standing.st_mode) ? "it is not a folder"
                                                     : std::string(std::strerror(error)));
        return std::nullopt;
    }
    if (const std::string reason = why_not_own(folder.get()); !reason.empty()) {
        pass_over(path, reason);
        return std::nullopt;
    }
    return Base{std::move(folder), path};
}

std::optional<Base> open_runtime_base() {
    const std::string path = environment_variable("XDG_RUNTIME_DIR");
    std::optional<Base> runtime = open_base(path);
    if (!runtime) return std::nullopt;
    if (const std::string reason = why_not_own(runtime->folder.get()); !reason.empty()) {
        pass_over(path, reason);
        return std::nullopt;
    }
    return runtime;
}

std::optional<Base> open_cache_base() {
    const std::string home_path = environment_variable("HOME");
    const std::optional<Base> home = open_base(home_path);
    if (!home) return std::nullopt;
    if (is_shared_folder(home->folder.get())) {
        pass_over(join_path(home_path, ".cache/zyrkante"), "other users may rename what stands in " + home_path);
        return std::nullopt;
    }
    const std::optional<Base> cache = open_own_subfolder(*home, ".cache", Link::Followed);
    return cache ? open_own_subfolder(*cache, "zyrkante", Link::Refused) : std::nullopt;
}

// Whether the open folder is as the player leaves each working folder: this user's, private, and marked.
bool is_marked_working_folder(int folder) {
    return is_players_folder(folder, folder);
}

// Removes the working folders that players who died left in `base`, that nobody holds locked: those that the player
// marked as it made them, of this user and private, as a tree of which it enters only what it recorded; and one that
// is empty, as a player killed before it could mark its folder leaves it. Anything else under such a name is
// somebody else's.
void remove_abandoned_folders_in(const Base& base) {
    const int folder = base.folder.get();
    for (const std::string& name : list_open_folder(folder)) {
        struct stat status {};
        if (!is_temporary_folder_name(name) || fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(status.st_mode) || status.st_uid != geteuid()) {
            continue;
        }
        const Descriptor left(openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat opened {};
        if (!left || flock(left.get(), LOCK_EX | LOCK_NB) != 0 || !names_open_file(folder, name, left.get()) ||
            fstat(left.get(), &opened) != 0 || !is_private(opened)) {
            continue;
        }
        const std::string path = absolute_path(join_path(base.path, name));
        if (is_marked_working_folder(left.get())) {
            debuginfo("Removing {}, left by a player that did not finish", path);
            const std::vector<MadeFolder> recorded = recorded_in(left.get());
            remove_through(left.get(), path, true, [&recorded](int found) {
                struct stat status {};
                return fstat(found, &status) == 0 && S_ISDIR(status.st_mode) && is_private(status) &&
                       is_among(recorded, status);
            });
        } else if (list_open_folder(left.get()).empty() && unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0) {
            debuginfo("Removed {}, left empty by a player that did not finish", path);
        }
    }
}

// Makes the working folder in the place, and then removes those that players who died left there. None, logged,
// where it cannot be made there.
std::optional<std::string> make_working_folder_in(const Base& base) {
    constexpr int Attempts = 100;  // Only names that others made meanwhile are taken, and none can be guessed.
    std::string made;
    const auto make = [&](const std::string& name) {
        if (name.empty()) return false;
        std::string folder = absolute_path(join_path(base.path, name)) + "/";
        if (!hold_locked(OwnFolder::make_new_in(base.folder.get(), name, folder))) return false;
        made = std::move(folder);
        return true;
    };
    if (!make_under_new_name(temporary_folder_name, make, Attempts)) {
        const int error = errno;
        pass_over(base.path, error == EEXIST          ? "every name that was tried there was taken"
                             : is_out_of_space(error) ? no_space_message(base.path, error)
                                                      : std::string(std::strerror(error)));
        return std::nullopt;
    }
    remove_abandoned_folders_in(base);
    return made;
}

}  // namespace

std::string mark_name(ino_t folder) {
    return fmt::format("{}{}", WorkingFolderMark, folder);
}

bool is_temporary_folder_name(std::string_view name) {
    if (!name.starts_with(TemporaryFolderPrefix) || !name.ends_with(TemporaryFolderSuffix)) return false;
    name.remove_prefix(TemporaryFolderPrefix.size());
    name.remove_suffix(TemporaryFolderSuffix.size());
    if (name.size() != TimeDigits + 1 + RandomDigits || !all_digits(name.substr(0, TimeDigits)) ||
        name[TimeDigits] != '.') {
        return false;
    }
    const std::string_view random = name.substr(TimeDigits + 1);
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(random.data(), random.data() + random.size(), number);
    return all_digits(random) && error == std::errc() && end == random.data() + random.size();
}

void record_made_folder(int folder, const std::string& path) {
    struct stat status {};
    if (fstat(folder, &status) != 0) return;
    SharedList<MadeFolder>& made = shared_list<MadeFolder>();
    {
        const std::lock_guard lock(made.mutex);
        made.entries.push_back({.device = status.st_dev, .inode = status.st_ino, .descriptor = folder});
    }
    SharedList<OwnWorkingFolder>& working = shared_list<OwnWorkingFolder>();
    const std::lock_guard lock(working.mutex);
    for (const OwnWorkingFolder& own : working.entries) {
        const int holder =
            path.size() > own.path.size() && path.starts_with(own.path) ? held_folders::find(own.path) : -1;
        if (holder >= 0 && !write_record(holder, status) && errno != EEXIST) {
            debug("Could not record {} as the player's: {}", path, get_sys_err_string());
        }
    }
}

bool is_players_folder(int folder, int records) {
    struct stat status {};
    if (fstat(folder, &status) != 0 || !S_ISDIR(status.st_mode) || !is_private(status)) return false;
    if (holds_record_of(records, status)) return true;
    SharedList<MadeFolder>& made = shared_list<MadeFolder>();
    const std::lock_guard lock(made.mutex);
    // Those that are no longer held are forgotten.
    std::erase_if(made.entries, [](const MadeFolder& entry) {
        struct stat held {};
        return fstat(entry.descriptor, &held) != 0 || held.st_dev != entry.device || held.st_ino != entry.inode;
    });
    return is_among(made.entries, status);
}

std::optional<PrivateFolder> open_private_base() {
    std::optional<Base> runtime = open_runtime_base();
    return runtime ? std::move(runtime) : open_cache_base();
}

std::string acquiretempdir() {
    bool private_tried = false;
    // The user's own places, once: where the usual ones are shared with other users, or none of them will do.
    const auto make_in_private_place = [&]() -> std::optional<std::string> {
        if (std::exchange(private_tried, true)) return std::nullopt;
        for (const auto& open_place : {open_runtime_base, open_cache_base}) {
            const std::optional<Base> base = open_place();
            if (!base) continue;
            debuginfo("Making the working folder in {} instead", base->path);
            if (std::optional<std::string> folder = make_working_folder_in(*base)) return folder;
        }
        return std::nullopt;
    };
    for (const std::string& candidate : {environment_variable("TMPDIR"), environment_variable("TEMP"),
                                         environment_variable("TMP"), std::string(P_tmpdir), program_folder()}) {
        const std::optional<Base> base = open_base(candidate);
        if (!base) continue;
        // Whoever may rename what stands in it could put the user's own things under the working folder's name.
        if (is_shared_folder(base->folder.get())) {
            pass_over(candidate, "other users may rename what stands in it");
            if (std::optional<std::string> folder = make_in_private_place()) return *folder;
            continue;
        }
        if (std::optional<std::string> folder = make_working_folder_in(*base)) return *folder;
    }
    if (std::optional<std::string> folder = make_in_private_place()) return *folder;
    fatalerror("Unable to find any writable temp dir");
}

bool remake_working_folder(const std::string& folder) {
    if (hold_locked(OwnFolder::make(OwnName(folder)))) return true;
    debug("Could not make the working folder {} again: {}", folder, get_sys_err_string());
    return false;
}

std::string users_private_folder() {
    const std::optional<PrivateFolder> base = open_private_base();
    return base ? base->path : std::string();
}

std::string unshared_folder_or_private(const std::string& folder) {
    const std::string named = folder.empty() ? "." : folder;
    const Location place = locate_folder(named);
    if (place && !is_shared_folder(place.folder)) return named;
    const std::string private_folder = users_private_folder();
    debuginfo("Other users may change what stands in {}, so the player's files go to {}", named,
              private_folder.empty() ? "no folder" : private_folder);
    return private_folder;
}

}  // namespace zyr
