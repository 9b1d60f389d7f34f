// Descriptors that close themselves, what they stand for, and the listing of an open folder: what the file routines
// share beneath their names.
#pragma once

#include <sys/stat.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace zyr {

constexpr mode_t NewFilePermissions = 0666;  // Less the user's umask.

// A list that any thread reads and changes under its lock, one for each kind of entry. It is made at its first use and
// never destroyed, so that what is held until the program ends may still be let go of as statics are destroyed.
template <typename Entry>
struct SharedList {
    std::mutex mutex;
    std::vector<Entry> entries;
};
template <typename Entry>
SharedList<Entry>& shared_list() {
    static auto* const list = new SharedList<Entry>;
    return *list;
}

// An open descriptor, closed at the end of its scope.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(Descriptor&& other) noexcept : descriptor_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    ~Descriptor() { reset(); }

    explicit operator bool() const { return descriptor_ >= 0; }
    int get() const { return descriptor_; }
    // Gives the descriptor up without closing it.
    int release() { return std::exchange(descriptor_, -1); }
    void reset(int descriptor = -1);

private:
    int descriptor_ = -1;
};

// Whether the two are one file: the same device and inode.
bool same_inode(const struct stat& one, const struct stat& other);
// Whether they are one file, unchanged: the same device, inode, size and time of the last change to its bytes.
bool same_file_version(const struct stat& one, const struct stat& other);
// Whether the name in the folder stands for the open file itself, and not for a link or something put in its place.
bool names_open_file(int folder, const std::string& name, int descriptor);

// The names in an open folder, without "." and "..". It is listed through a descriptor of its own, so the folder's,
// whose position listing would move, stays free for the work in it.
std::vector<std::string> list_open_folder(int folder);

// Whether it may be a file of the player's own: a regular file of this user's, with this one name.
bool is_own_kind(const struct stat& status);

}  // namespace zyr
