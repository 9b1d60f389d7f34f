// What the file routines share beneath their names: descriptors that close themselves, the comparison of two files,
// the listing of an open folder, and the folders of the player's own that this process holds open (docs/files.md).
#pragma once

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zyr {

constexpr mode_t NewFilePermissions = 0666;  // Less the user's umask.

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

// The one spelling of each of the player's temporary names: "NAME.tmp" beside NAME, "NAME.resize.tmp" beside a lump
// that is rewritten, and a unique one in the same folder, "NAME.~zyrkante-<process>-<count>.tmp" in fixed-width
// hexadecimal, which no person gives a file, for a file that gets its name only once it is locked.
std::string temporary_spelling(std::string_view name);
std::string resize_spelling(std::string_view name);
std::string unique_temporary_spelling(std::string_view name);
// Whether a name, without its folder, is one that unique_temporary_spelling() gives.
bool is_unique_temporary_name(std::string_view name);
// Whether the name is one that the player gives a temporary file of its own beside a file that it writes in that
// folder, as `writes` says of NAME: "NAME.tmp", "NAME.resize.tmp", or "NAME.<process>-<count>.tmp" as earlier versions
// spelt a unique one. A unique name of today's spelling is the player's whatever NAME is.
bool is_players_temporary_name(std::string_view name, const std::function<bool(std::string_view file)>& writes);

// Makes something under one new name after another, until `make` has made it under one, or fails, with errno set, for
// another reason than that the name is taken (EEXIST). Only what others put there meanwhile takes a new name, so a few
// tries are plenty.
bool make_under_new_name(const std::function<std::string()>& next_name,
                         const std::function<bool(const std::string& name)>& make, int attempts = 100);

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

// Removes what the held folder holds (all of it, or its files only) through its descriptor, and then its name through
// the folder that holds it, if the name still leads to it; else the name is left and logged. False where anything
// stayed (foundation/removal.cpp).
bool remove_through(int descriptor, const std::string& path, bool whole_tree);
// Replaces the file whole as replace_file() does; the editor link hears of it only if told to.
bool replace_whole(std::string_view name, std::string_view bytes, bool tell_editor);
// Whether the open folder is one that stood where the player had just made a folder of its own, and so is somebody
// else's, whatever its owner: it is never worked in, emptied or removed. The first time, the log says that it was left.
bool is_refused_folder(int descriptor, std::string_view shown);
// The empty file that the player puts in each working folder as it makes it. A leftover working folder is removed as a
// whole only where it holds one.
inline constexpr std::string_view WorkingFolderMark = ".made-by-zyrkante";

class OwnFolder;
// Holds the folder until it is removed by path with killdir() or remove_tree(), or the program ends.
void hold_until_removed(OwnFolder folder);
// Removes the held folder of this path as OwnFolder::remove_all() does, and lets go of it: whether its name is gone.
// Nothing where no folder of this path is held, and nothing is done.
std::optional<bool> remove_held_folder(std::string_view path, bool whole_tree);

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
