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
// The same on any descriptor, unlogged. False, with errno EWOULDBLOCK, where another holder kept it all that time.
bool wait_for_lock(int descriptor, LockKind kind, std::chrono::milliseconds wait);
// Where programs keep the user's data: APPDATA or XDG_DATA_HOME where set, else ".local/share" in the home folder. It
// may not exist yet.
std::string user_data_folder();

// Always false: an advisory lock never keeps a file from being opened.
bool test_locked(std::string_view filename, bool writable);

}  // namespace zyr
