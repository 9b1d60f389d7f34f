#include "foundation/platform.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/fileutil.h"
#include "foundation/ownfiles/heldfolders.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/ownership.h"
#include "foundation/paths.h"

namespace zyr {

std::string get_windows_error(int errcode) {
    return std::strerror(errcode);
}

std::vector<std::string> drivelist() {
    return {"/"};
}

std::string drivelabel(std::string_view drive) {
    return hasmedia(drive) ? "" : "<not ready>";
}

bool hasmedia(std::string_view drive) {
    return isdir(drive) && access(std::string(drive).c_str(), R_OK) == 0;
}

void setwriteable(std::string_view filename) {
    const std::string path = existing_spelling(filename);
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) {
        debug("GetFileAttributes({}) failed: {}", filename, get_sys_err_string());
    } else if (S_ISREG(status.st_mode) && !(status.st_mode & S_IWUSR) &&
               chmod(path.c_str(), status.st_mode | S_IWUSR) != 0) {
        debug("SetFileAttributes({}) failed: {}", filename, get_sys_err_string());
    }
}

void ignore_file_size_signal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

int get_file_handle(const File& file) {
    return file.descriptor();
}

std::string user_data_folder() {
    for (const char* variable : {"APPDATA", "XDG_DATA_HOME"}) {
        if (std::string folder = environment_variable(variable); !folder.empty()) return folder;
    }
    return join_path(environment_variable("HOME"), ".local/share");
}

namespace {

// The user's own folder for the locks of folders, made where it is missing, which every player of the user finds; none
// where it is not the user's alone. The lock files stay: one removed while another player waits for it would let two
// players hold the lock at once.
std::optional<std::string> folder_for_locks() {
    const std::string data = join_path(user_data_folder(), "ZYRKANTE");
    const std::string locks = join_path(data, "locks");
    if (!is_absolute_path(data)) {
        debug("The user has no home folder, where the locks of folders are kept; no folder is locked");
        return std::nullopt;
    }
    std::error_code error;
    std::filesystem::create_directories(data, error);
    if (error || (!isdir(locks) && mkdir(locks.c_str(), S_IRWXU) != 0 && errno != EEXIST)) {
        debug("Could not make {}, where the locks of folders are kept: {}", locks,
              error ? error.message() : get_sys_err_string());
        return std::nullopt;
    }
    const Location data_folder = locate_folder(data);
    const Location locks_folder = locate_folder(locks);
    if (!data_folder || !locks_folder || is_shared_folder(data_folder.folder) ||
        is_shared_folder(locks_folder.folder)) {
        debug("{}, where the locks of folders are kept, is not the user's alone; no folder is locked", locks);
        return std::nullopt;
    }
    return locks;
}

// Takes the lock, waiting for another holder in short naps until the time is up, so a lock that is let go is taken
// soon. False otherwise, with errno EWOULDBLOCK where another holder kept it all that time.
bool lock_waiting(int descriptor, int request, std::chrono::milliseconds wait) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + wait;
    constexpr std::chrono::milliseconds Nap(2);
    for (;;) {
        if (flock(descriptor, request | LOCK_NB) == 0) return true;
        if (errno != EINTR && errno != EWOULDBLOCK) return false;
        const Clock::duration left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) {
            errno = EWOULDBLOCK;
            return false;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(Nap, left));
    }
}

}  // namespace

bool lock_file_for_write(const File& file, int timeout_ms) {
    return lock_file_base(file, timeout_ms, LockKind::Exclusive, "lock_file_for_write");
}

bool lock_file_for_read(const File& file, int timeout_ms) {
    return lock_file_base(file, timeout_ms, LockKind::Shared, "lock_file_for_read");
}

bool lock_file_base(const File& file, int timeout_ms, LockKind kind, std::string_view funcname) {
    const int request = kind == LockKind::Exclusive ? LOCK_EX : LOCK_SH;
    if (lock_waiting(get_file_handle(file), request, std::chrono::milliseconds(timeout_ms))) return true;
    if (errno == EWOULDBLOCK) {
        debug("{}: timed out", funcname);
    } else {
        debug("{}: LockFile() failed: {}", funcname, get_sys_err_string());
    }
    return false;
}

void unlock_file(const File& file) {
    flock(get_file_handle(file), LOCK_UN);
}

FolderLock::FolderLock(std::string_view folder) : FolderLock(folder, std::chrono::milliseconds(0)) {}

FolderLock::FolderLock(std::string_view folder, std::chrono::milliseconds wait) {
    struct stat status {};
    if (stat(existing_spelling(folder).c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return;
    const std::optional<std::string> locks = folder_for_locks();
    if (!locks) return;
    lock_ = open_own_file(OwnName(*locks, fmt::format("folder-{}-{}.lock", status.st_dev, status.st_ino)),
                          OpenMode::ReadWrite);
    if (!lock_) {
        debug("Could not open the lock of {} in {}: {}", folder, *locks, get_sys_err_string());
        return;
    }
    if (!lock_waiting(lock_.descriptor(), LOCK_EX, wait)) {
        held_elsewhere_ = errno == EWOULDBLOCK;
        lock_.close();
    }
}

FolderLock::~FolderLock() = default;

bool test_locked(std::string_view /*filename*/, bool /*writable*/) {
    return false;
}

}  // namespace zyr
