#include "upgrade/folderlock.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/debuglog.h"
#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/ownership.h"
#include "foundation/ownfiles/workingfolder.h"
#include "foundation/paths.h"
#include "foundation/platform.h"
#include "foundation/util.h"

namespace zyr {

namespace slots {
void (*folder_lock_step)(LockStep step, std::string_view path) = [](LockStep, std::string_view) {};
}  // namespace slots

namespace {

using Clock = std::chrono::steady_clock;

// A folder that holds lock files, held open from the folder above it down, so that what is done in it stays there.
struct LockPlace {
    Descriptor folder;
    std::string path;
};

// Why the folder could not be made or opened, as the log should say it.
std::string failure(std::string_view what, std::string_view holder, int error) {
    if (is_out_of_space(error)) return no_space_message(holder, error);
    return fmt::format("{}: {}", what, get_windows_error(error));
}

// A folder under the name in the holder, opened as `flags` say and made, 0700 less the umask, where it is
// missing. Nothing, with the reason, where it can be neither opened nor made.
struct OpenedFolder {
    Descriptor folder;
    bool made = false;  // By this call; else it stood there already, or another process made it meanwhile.
};
std::optional<OpenedFolder> open_or_make(const LockPlace& holder, const std::string& name, int flags,
                                         std::string& reason) {
    const std::string path = join_path(holder.path, name);
    OpenedFolder opened{Descriptor(openat(holder.folder.get(), name.c_str(), flags))};
    if (!opened.folder && errno == ENOENT) {
        opened.made = mkdirat(holder.folder.get(), name.c_str(), S_IRWXU) == 0;
        if (!opened.made && errno != EEXIST) {
            reason = failure("Could not make " + path, holder.path, errno);
            return std::nullopt;
        }
        opened.folder.reset(openat(holder.folder.get(), name.c_str(), flags));
    }
    if (!opened.folder) {
        reason = failure("Could not open " + path, holder.path, errno);
        return std::nullopt;
    }
    return opened;
}

// The folder of this path, each folder on the way made where it is missing, and followed where it is a link: the
// user's data folder, where the user's environment puts it. The folders on the way need only be searched, not read.
std::optional<LockPlace> open_making_the_way(const std::string& path, std::string& reason) {
    constexpr int Flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    LockPlace place{Descriptor(open("/", Flags)), "/"};
    for (const std::string& part : split(path, '/')) {
        if (part.empty()) continue;
        const std::string below = join_path(place.path, part);
        std::optional<OpenedFolder> next = open_or_make(place, part, Flags, reason);
        if (!next) return std::nullopt;
        place = {std::move(next->folder), below};
    }
    return place;
}

// A folder of the player's own in `holder`, made where it is missing: 0700 whatever the umask. Made now or before, it
// must be this user's and not one that others control, as every folder of the player's own is checked once made; one
// that holds lock files must also be closed to everybody else.
enum class Closed { ToWriters, ToEverybody };
std::optional<LockPlace> own_folder_in(const LockPlace& holder, std::string_view name, Closed closed,
                                       std::string& reason) {
    const std::string path = join_path(holder.path, name);
    const std::string spelt(name);
    constexpr int Flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    std::optional<OpenedFolder> opened = open_or_make(holder, spelt, Flags, reason);
    if (!opened) return std::nullopt;
    const Descriptor& folder = opened->folder;
    if (opened->made && fchmod(folder.get(), S_IRWXU) != 0) {
        reason = failure("Could not make " + path + " private", holder.path, errno);
        return std::nullopt;
    }
    struct stat status {};
    constexpr mode_t Others = S_IRWXG | S_IRWXO;
    if (fstat(folder.get(), &status) != 0 || status.st_uid != geteuid() || is_shared_folder(folder.get()) ||
        (closed == Closed::ToEverybody && (status.st_mode & Others) != 0)) {
        reason = fmt::format("{} is not the user's alone", path);
        return std::nullopt;
    }
    return LockPlace{std::move(opened->folder), path};
}

constexpr std::string_view DataFolderLocks = "locks";
constexpr std::string_view PrivateFolderLocks = "zyrkante-locks";

std::optional<LockPlace> open_data_folder_place(std::string& reason) {
    const std::string data = user_data_folder();
    if (!is_absolute_path(data)) {
        reason = "the user has no data folder";
        return std::nullopt;
    }
    const std::optional<LockPlace> way = open_making_the_way(data, reason);
    if (!way) return std::nullopt;
    // Opened to be read, so that its rights can be looked at in full.
    const LockPlace folder{Descriptor(openat(way->folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)), way->path};
    if (!folder.folder || is_shared_folder(folder.folder.get())) {
        reason = fmt::format("{} is not the user's alone", data);
        return std::nullopt;
    }
    const std::optional<LockPlace> own = own_folder_in(folder, "ZYRKANTE", Closed::ToWriters, reason);
    return own ? own_folder_in(*own, DataFolderLocks, Closed::ToEverybody, reason) : std::nullopt;
}

std::optional<LockPlace> open_private_folder_place(std::string& reason) {
    const std::optional<PrivateFolder> folder = open_private_base();
    if (!folder) {
        reason = "the user has no private folder";
        return std::nullopt;
    }
    const LockPlace holder{Descriptor(dup(folder->folder.get())), folder->path};
    if (!holder.folder) {
        reason = failure("Could not open " + folder->path, folder->path, errno);
        return std::nullopt;
    }
    return own_folder_in(holder, PrivateFolderLocks, Closed::ToEverybody, reason);
}

// Takes the lock as soon as it is free within the time, and tells the tests first where another holds it.
bool lock_until(int descriptor, Clock::time_point deadline, std::string_view shown) {
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    slots::folder_lock_step(slots::LockStep::FoundHeld, shown);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return wait_for_lock(descriptor, LockKind::Exclusive, std::max(left, std::chrono::milliseconds(0)));
}

enum class Taken { Held, HeldElsewhere, NotHere };

// The lock of the file of this name in the place, made where it is missing. It counts only while the name still leads
// to the very file that was locked: else a cleaner removed or replaced it, and a later player would lock another file.
Taken take_lock_in(const LockPlace& place, const std::string& name, Clock::time_point deadline, Descriptor& taken,
                   std::string& reason) {
    constexpr int Attempts = 16;
    const std::string path = join_path(place.path, name);
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        slots::folder_lock_step(slots::LockStep::Opening, path);
        Descriptor file(
            openat(place.folder.get(), name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
        struct stat status {};
        if (!file) {
            reason = failure("Could not open " + path, place.path, errno);
            return Taken::NotHere;
        }
        if (fstat(file.get(), &status) != 0 || !is_own_kind(status)) {
            reason = fmt::format("{} is not a file of the player's own", path);
            return Taken::NotHere;
        }
        if (!lock_until(file.get(), deadline, path)) {
            if (errno == EWOULDBLOCK) return Taken::HeldElsewhere;
            reason = failure("Could not lock " + path, place.path, errno);
            return Taken::NotHere;
        }
        if (names_open_file(place.folder.get(), name, file.get())) {
            taken = std::move(file);
            return Taken::Held;
        }
        debuginfo("{} was removed or replaced as its lock was taken; taking the lock again", path);
    }
    reason = fmt::format("{} is removed as soon as it is made", path);
    return Taken::NotHere;
}

}  // namespace

FolderLock::FolderLock(std::string_view folder, std::chrono::milliseconds wait) : folder_(folder) {
    slots::folder_lock_step(slots::LockStep::Taking, folder_);
    const Clock::time_point deadline = Clock::now() + wait;
    folder_lock_.reset(open(existing_spelling(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat status {};
    if (!folder_lock_ || fstat(folder_lock_.get(), &status) != 0) {
        reason_ = failure(fmt::format("Could not open {}", folder), folder, errno);
        folder_lock_.reset();
        return;
    }
    const bool file_held = take_lock_file(fmt::format("folder-{}-{}.lock", status.st_dev, status.st_ino), deadline);
    if (held_elsewhere_) {
        folder_lock_.reset();
        return;
    }
    // Holding the file, the player waits for no other: only another user's lock, or that of a player whose file a
    // cleaner removed, can hold the folder itself then, and the game is played from a copy instead.
    take_folder_lock(file_held ? Clock::now() : deadline);
    held_ = file_held && reason_.empty();
    // Another of the user's players may then have the file, and find the folder held as this one did.
    if (!held_) lock_file_.reset();
    if (held_) slots::folder_lock_step(slots::LockStep::Held, folder_);
}

FolderLock::~FolderLock() {
    if (held_) slots::folder_lock_step(slots::LockStep::LettingGo, folder_);
    // The folder's own lock goes first, so that a player that waits for the lock file finds it free once it has that.
    folder_lock_.reset();
    lock_file_.reset();
}

// In the first place that can hold it. Each player of the user finds the same place, and takes the lock there.
bool FolderLock::take_lock_file(const std::string& name, Clock::time_point deadline) {
    std::vector<std::string> reasons;
    for (const auto open_place : {open_data_folder_place, open_private_folder_place}) {
        std::string reason;
        std::optional<LockPlace> place = open_place(reason);
        const Taken taken = place ? take_lock_in(*place, name, deadline, lock_file_, reason) : Taken::NotHere;
        if (taken == Taken::HeldElsewhere) held_elsewhere_ = true;
        if (taken != Taken::NotHere) {
            if (!reasons.empty()) debuginfo("The lock of {} is kept in {}, since {}", folder_, place->path, reasons[0]);
            return taken == Taken::Held;
        }
        reasons.push_back(std::move(reason));
    }
    reason_ = fmt::format("no folder of the user's own can hold its lock: {}; {}", reasons[0], reasons[1]);
    return false;
}

void FolderLock::take_folder_lock(Clock::time_point deadline) {
    if (lock_until(folder_lock_.get(), deadline, folder_)) return;
    if (errno == EWOULDBLOCK) {
        if (reason_.empty()) reason_ = "another process, perhaps another user's, holds the lock of the folder itself";
    } else {
        // As on some network file systems. The lock file alone then keeps the user's players apart, as it always has.
        debuginfo("{} cannot be locked itself: {}", folder_, get_sys_err_string());
    }
    folder_lock_.reset();
}

}  // namespace zyr
