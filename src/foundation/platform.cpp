/*
 * Wraps POSIX calls for error texts, the root folder, permissions and advisory locks. The two file
 * locking functions go through lock_file_base to wait_for_lock, which polls flock and leaves the
 * reason for a refusal in errno; lock_file_base reads it to tell a timeout from a real failure.
 */
#include "foundation/platform.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include "foundation/debuglog.h"
#include "foundation/fileutil.h"
#include "foundation/ownfiles/locations.h"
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
    // lstat looks at a link itself, which then fails the S_ISREG test, so chmod is never called on
    // a link and cannot change its target.
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) {
        debug("GetFileAttributes({}) failed: {}", filename, get_sys_err_string());
    } else if (S_ISREG(status.st_mode) && !(status.st_mode & S_IWUSR) &&
               chmod(path.c_str(), status.st_mode | S_IWUSR) != 0) {
        debug("SetFileAttributes({}) failed: {}", filename, get_sys_err_string());
    }
}

void ignore_file_size_signal() {
    // The setting holds for the whole process, and programs it starts inherit it.
    std::signal(SIGXFSZ, SIG_IGN);
}

int get_file_handle(const File& file) {
    return file.descriptor();
}

std::string user_data_folder() {
    for (const char* variable : {"APPDATA", "XDG_DATA_HOME"}) {
        // A variable that is set but empty is passed over like one that is missing.
        if (std::string folder = environment_variable(variable); !folder.empty()) return folder;
    }
    return join_path(environment_variable("HOME"), ".local/share");
}

// Naps between tries, so that a lock that is let go is taken soon.
bool wait_for_lock(int descriptor, LockKind kind, std::chrono::milliseconds wait) {
    using Clock = std::chrono::steady_clock;
    const int request = kind == LockKind::Exclusive ? LOCK_EX : LOCK_SH;
    const Clock::time_point deadline = Clock::now() + wait;
    constexpr std::chrono::milliseconds Nap(2);
    for (;;) {
        // LOCK_NB makes flock return at once, so the deadline is kept here. The try comes before
        // the deadline test, so a wait of 0 still makes one attempt.
        if (flock(descriptor, request | LOCK_NB) == 0) return true;
        if (errno != EINTR && errno != EWOULDBLOCK) return false;
        const Clock::duration left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) {
            // The last try may have ended with EINTR, and callers recognise a timeout by this
            // value.
            errno = EWOULDBLOCK;
            return false;
        }
        // The nap never runs past the deadline: a wait of 5 ms sleeps about 2, 2 and 1, then tries
        // a last time.
        std::this_thread::sleep_for(std::min<Clock::duration>(Nap, left));
    }
}

bool lock_file_for_write(const File& file, int timeout_ms) {
    return lock_file_base(file, timeout_ms, LockKind::Exclusive, "lock_file_for_write");
}

bool lock_file_for_read(const File& file, int timeout_ms) {
    return lock_file_base(file, timeout_ms, LockKind::Shared, "lock_file_for_read");
}

bool lock_file_base(const File& file, int timeout_ms, LockKind kind, std::string_view funcname) {
    if (wait_for_lock(get_file_handle(file), kind, std::chrono::milliseconds(timeout_ms))) return true;
    if (errno == EWOULDBLOCK) {
        debug("{}: timed out", funcname);
    } else {
        debug("{}: LockFile() failed: {}", funcname, get_sys_err_string());
    }
    return false;
}

void unlock_file(const File& file) {
    // An flock lock belongs to the open file description, so this also releases it for duplicates
    // of the descriptor.
    flock(get_file_handle(file), LOCK_UN);
}

bool test_locked(std::string_view /*filename*/, bool /*writable*/) {
    return false;
}

}  // namespace zyr
