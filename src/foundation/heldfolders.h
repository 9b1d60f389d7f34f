// What the file routines share beneath their names: descriptors that close themselves, the comparison of two files,
// the listing of an open folder, the folders of the player's own that this process holds open (docs/files.md), the
// places that names are found at through them, and the renaming and copying that the file routines all do there.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zyr {

class File;
class OwnName;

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
// A file of the player's own kind that nobody holds locked goes, while this process holds its lock and the name still
// leads to it. Anything else is left, and never opened.
bool remove_if_unlocked(int folder, const std::string& name, std::string_view shown);
// Removes whatever stands at the name, a folder with all that it holds, never following a link
// (foundation/removal.cpp).
void remove_tree_at(int folder, const std::string& name, const std::string& shown);
// Unlinks what stands at the name, unless it is a folder: a link goes itself, wherever it leads. A failure other than
// a missing name is logged under `shown`. False where something other than a folder is still there.
bool unlink_unless_folder(int folder, const std::string& name, std::string_view shown);

// Where a name of the player's own, or a name given inside one of its held folders, is looked up: the descriptor of
// the folder that holds its last component, and that component. Inside a held folder each folder on the way is opened
// without following a link; elsewhere `folder` is AT_FDCWD and `name` the path as it was given.
struct Location {
    Descriptor opened;  // A folder on the way below a held one; the others are not this one's to close.
    int folder = -1;    // -1, with `error`, where a folder on the way could not be opened.
    std::string name;
    int error = 0;

    explicit operator bool() const { return folder != -1; }
};
enum class Spelling { Exact, AnyCase };
Location locate(std::string_view path, Spelling spelling = Spelling::Exact);
// As locate(Spelling::Exact), but a path outside the held folders is found in its own folder too, opened as it is
// named, so that what is done with the last component goes through that folder's descriptor. A path that ends in "/",
// "." or "..", which has no last part of its own, is refused with EINVAL. A failure sets errno as well as `error`.
Location locate_in_folder(std::string_view path);
// The folder of the path itself, opened to be listed or looked in: the held one, one inside a held folder opened
// through it without following a link, or else one opened as it is named. Its `name` is ".".
Location locate_folder(std::string_view path);
// Whether the path lies inside a folder that this process holds.
bool is_in_held_folder(std::string_view path);

// A given name, in any case: through the descriptor of a held folder where it lies inside one.
Location given_location(std::string_view name);
// An own name, exactly as spelt, or errno set.
std::optional<Location> own_location(std::string_view name);
// The same, with the folder that holds it open, for work that must stay in that one folder.
std::optional<Location> own_location_in_folder(std::string_view name);
// A second name for a regular file that is itself no link.
bool link_regular_file(std::string_view source, int folder, const std::string& name);
// Where the file system cannot rename without replacing, a file is given its new name as a second one.
bool rename_without_replacing(const Location& from, const Location& to);
// A file that grows while it is copied is copied to the length that it had.
bool copy_whole(File& from, File& to);
// Those whom the source does not let read it may not read its copy either, whatever a link led to. The owner keeps
// the right to read and write it.
bool keep_as_private(const File& copy, const struct stat& source);
// Renames over what stands at the place, found as the caller's rule says.
bool rename_over(const OwnName& from, const Location& to);

// Removes what the held folder holds (all of it, or its files only) through its descriptor, and then its name through
// the folder that holds it, if the name still leads to it; else the name is left and logged. False where anything
// stayed (foundation/removal.cpp).
bool remove_through(int descriptor, const std::string& path, bool whole_tree);

// The process-wide list of held folders, by absolute path without a trailing slash. Whoever holds a folder keeps its
// descriptor open and tells the list when it is renamed or let go; a newer holding of a path replaces an older one.
// A path is found in it however it is spelt: through a link to a held folder's parent, or through "..", as the
// system finds that parent.
namespace held_folders {
// The path made absolute, without doubled slashes, "." or a trailing slash; a backslash is a byte of a name like any.
std::string key(std::string_view path);
void add(std::string_view path, int descriptor);
void rename(int descriptor, std::string_view path);
void remove(int descriptor);
// The descriptor of the held folder of exactly this path, or -1.
int find(std::string_view path);
}  // namespace held_folders

}  // namespace zyr
