#include "foundation/removal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/paths.h"
#include "foundation/util.h"

namespace zyr {

namespace {

// Far deeper than any tree of ours. A deeper one is left where it passes this, rather than use up descriptors.
constexpr int DeepestLevel = 64;

// An open descriptor, closed at the end of its scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() {
        if (descriptor_ >= 0) close(descriptor_);
    }

    explicit operator bool() const { return descriptor_ >= 0; }
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// What a folder holds, sorted.
std::vector<std::string> entries_of(int folder) {
    std::vector<std::string> names = open_folder_entries(folder);
    std::sort(names.begin(), names.end());
    return names;
}

// The folder that holds the last part of a path, opened as it is named, and that last part. Nothing for a path that
// ends in "/", "." or "..", which has no last part of its own.
struct Place {
    Descriptor folder;
    std::string name;
};

std::optional<Place> place_of(std::string_view path) {
    const std::string bare = rtrim(path, "/");
    const std::size_t slash = bare.rfind('/');
    std::string name = bare.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        errno = EINVAL;
        return std::nullopt;
    }
    const std::string holder = slash == std::string::npos ? "." : bare.substr(0, slash + 1);
    Descriptor folder(open(holder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return std::nullopt;
    return Place{std::move(folder), std::move(name)};
}

// Removes what stands at the name, but never a folder: a link goes itself, wherever it leads.
void remove_file(int folder, const std::string& name, const std::string& path) {
    if (unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT || errno == EISDIR) return;
    debug("Could not remove({}): {}", path, get_sys_err_string());
}

// How much of a folder goes: all that it holds, or all but its subfolders.
enum class Reach { Tree, Files };

void remove_entry(int folder, const std::string& name, const std::string& path, int level);

// Removes the folder at the name and what it holds. If something else has taken the folder's place since it was seen,
// before it was opened or after, that is removed as itself when the folder's name is.
void remove_folder(int parent, const std::string& name, const std::string& path, Reach reach, int level) {
    if (level > DeepestLevel) {
        debug("Could not remove {}: it lies more than {} folders deep", path, DeepestLevel);
        return;
    }
    const Descriptor folder(openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder) {
        if (errno == ELOOP || errno == ENOTDIR) return remove_file(parent, name, path);
        if (errno != ENOENT) debug("Could not rmdir({}): {}", path, get_sys_err_string());
        return;
    }
    for (const std::string& entry : entries_of(folder.get())) {
        if (reach == Reach::Tree) {
            remove_entry(folder.get(), entry, join_path(path, entry), level + 1);
        } else {
            remove_file(folder.get(), entry, join_path(path, entry));
        }
    }
    if (unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0) return;
    if (errno == ENOTDIR) return remove_file(parent, name, path);
    debug("Could not rmdir({}): {}", path, get_sys_err_string());
}

// Anything but a folder goes at once: unlinking never follows a link, and refuses only a folder itself.
void remove_entry(int folder, const std::string& name, const std::string& path, int level) {
    if (unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT) return;
    if (errno == EISDIR) return remove_folder(folder, name, path, Reach::Tree, level);
    debug("Could not remove({}): {}", path, get_sys_err_string());
}

bool same_inode(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// As for every temporary file: it goes only while this process holds its lock, and only if the name still leads to
// what was locked. Anything but a regular file is left where it is, and is never opened.
bool remove_if_unlocked(int folder, const std::string& name, const std::string& path) {
    struct stat named {};
    if (fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) return false;
    const Descriptor file(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    if (!file || flock(file.get(), LOCK_EX | LOCK_NB) != 0 || fstat(file.get(), &opened) != 0 ||
        !S_ISREG(opened.st_mode) || fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !same_inode(opened, named)) {
        return false;
    }
    if (unlinkat(folder, name.c_str(), 0) == 0) return true;
    debug("Could not remove({}): {}", path, get_sys_err_string());
    return false;
}

}  // namespace

void killdir(const OwnName& directory) {
    const std::string& path = directory.path();
    if (path.empty()) return;
    const std::optional<Place> place = place_of(path);
    if (!place) {
        debug("Could not rmdir({}): {}", path, get_sys_err_string());
        return;
    }
    if (unlinkat(place->folder.get(), place->name.c_str(), 0) == 0) return;  // A link or a file in the folder's place.
    if (errno == EISDIR) return remove_folder(place->folder.get(), place->name, path, Reach::Files, 0);
    debug("Could not rmdir({}): {}", path, get_sys_err_string());
}

void remove_tree(const OwnName& folder) {
    const std::string& path = folder.path();
    if (const std::optional<Place> place = place_of(path)) remove_entry(place->folder.get(), place->name, path, 0);
}

void remove_files(std::string_view folder, const NameTest& doomed) {
    const std::string path(folder);
    const Descriptor opened(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opened) return;
    for (const std::string& name : entries_of(opened.get())) {
        if (doomed(name)) remove_file(opened.get(), name, join_path(path, name));
    }
}

std::vector<std::string> remove_abandoned_files(std::string_view folder, const NameTest& doomed) {
    const std::string path(folder);
    const Descriptor opened(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<std::string> removed;
    if (!opened) return removed;
    for (const std::string& name : entries_of(opened.get())) {
        if (doomed(name) && remove_if_unlocked(opened.get(), name, join_path(path, name))) removed.push_back(name);
    }
    return removed;
}

}  // namespace zyr
