// Services of the operating system beyond plain files: error texts, drives, permissions and locks.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/file.h"

namespace zyr {

// The system's text for an errno value.
std::string get_windows_error(int errcode);

// The roots of the file system, each ending in a slash. This platform has one.
std::vector<std::string> drivelist();
// Roots have no labels here, so this is "", or "<not ready>" if the drive cannot be listed.
std::string drivelabel(std::string_view drive);
bool hasmedia(std::string_view drive);

// Lets the owner write to the file, which must be a regular one: the mode of what a link leads to stays. A failure
// is logged.
void setwriteable(std::string_view filename);

// A write past the limit on a file's size then fails like one to a full disk, and ends nothing.
void ignore_file_size_signal();

// The descriptor behind an open file.
int get_file_handle(const File& file);

enum class LockKind { Shared, Exclusive };

// Advisory locks on a whole file. Another holder is waited for until `timeout_ms` has passed; then the lock is
// refused, and that is logged.
bool lock_file_for_write(const File& file, int timeout_ms);
bool lock_file_for_read(const File& file, int timeout_ms);
bool lock_file_base(const File& file, int timeout_ms, LockKind kind, std::string_view funcname);
void unlock_file(const File& file);
// Where programs keep the user's data: APPDATA or XDG_DATA_HOME where set, else ".local/share" in the home folder. It
// may not exist yet.
std::string user_data_folder();

// An advisory lock on a folder, held until this goes out of scope. It is taken at once or not at all; or, with a wait,
// as soon as another holder lets it go within that time. Only this user can take it: it is the lock of a file named
// after the folder's device and inode, in a folder of the user's own, so anybody who may read the folder, and lock it
// too, keeps nobody out.
class FolderLock {
public:
    explicit FolderLock(std::string_view folder);
    FolderLock(std::string_view folder, std::chrono::milliseconds wait);
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // Another process holds it. Where the system cannot lock a folder at all, or the user has no folder of its own to
    // keep the lock in, this is false too.
    bool held_elsewhere() const { return held_elsewhere_; }

private:
    File lock_;
    bool held_elsewhere_ = false;
};

// Always false: an advisory lock never keeps a file from being opened.
bool test_locked(std::string_view filename, bool writable);

}  // namespace zyr
