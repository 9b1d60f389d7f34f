#include "foundation/ownfiles/removal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/ownfiles/descriptors.h"
#include "foundation/ownfiles/heldfolders.h"
#include "foundation/ownfiles/ownership.h"
#include "foundation/ownfiles/ownfolder.h"
#include "foundation/ownfiles/temporarynames.h"
#include "foundation/ownfiles/workingfolder.h"
#include "foundation/paths.h"
#include "foundation/util.h"

namespace zyr {

namespace {

// Far deeper than any tree of ours. A deeper one is left where it passes this, rather than use up descriptors.
constexpr int DeepestLevel = 64;

// What a folder holds, sorted.
std::vector<std::string> entries_of(int folder) {
    std::vector<std::string> names = list_open_folder(folder);
    std::sort(names.begin(), names.end());
    return names;
}

// How much of a folder goes: all that it holds, or all but its subfolders.
enum class Reach { Tree, Files };

bool remove_entry(int folder, const std::string& name, const std::string& path, int level, const FolderTest& players);

// Removes what the open folder holds. False where anything stayed.
bool remove_contents(int folder, const std::string& path, Reach reach, int level, const FolderTest& players) {
    bool all = true;
    for (const std::string& entry : entries_of(folder)) {
        const std::string shown = join_path(path, entry);
        if (reach == Reach::Tree) {
            all = remove_entry(folder, entry, shown, level + 1, players) && all;
        } else {
            // A subfolder stays, and the folder's own removal then says so.
            all = (unlink_unless_folder(folder, entry, shown) || errno == EISDIR) && all;
        }
    }
    return all;
}

// Unlinks the name of the open folder, emptied, through the folder that holds it, but only while the name still leads
// to it: whatever has taken its place meanwhile stays, and so does the name.
bool remove_name_of(int parent, const std::string& name, int folder, const std::string& path) {
    if (!names_open_file(parent, name, folder)) {
        debug("Left the name {}: it no longer leads to the folder that was emptied", path);
        return false;
    }
    if (unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0) return true;
    debug("Could not rmdir({}): {}", path, get_sys_err_string());
    return false;
}

// A folder inside a tree that the player did not make goes only where nothing is lost with it: empty, and as the
// player makes its own, since one that it made looks so until it is recorded. Else it stays with all that it holds.
bool remove_if_left_empty(int parent, const std::string& name, int folder, const std::string& path) {
    struct stat status {};
    if (fstat(folder, &status) == 0 && status.st_uid == geteuid() && (status.st_mode & 07777) == S_IRWXU &&
        list_open_folder(folder).empty()) {
        return remove_name_of(parent, name, folder, path);
    }
    debug("Left {} with all that it holds: the player did not make it", path);
    return false;
}

// Removes the folder at the name and what it holds. If something else has taken the folder's place since it was seen,
// before it was opened, that is removed as itself; after, it is left. Inside a tree only a folder that passes the test
// is entered.
bool remove_folder(int parent, const std::string& name, const std::string& path, Reach reach, int level,
                   const FolderTest& players) {
    if (level > DeepestLevel) {
        debug("Could not remove {}: it lies more than {} folders deep", path, DeepestLevel);
        return false;
    }
    const bool inside = level > 0;
    if (inside) slots::own_folder_step(slots::FolderStep::Entering, path);
    const Descriptor folder(openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder) {
        if (errno == ELOOP || errno == ENOTDIR) return unlink_unless_folder(parent, name, path);
        if (errno == ENOENT) return true;
        debug("Could not rmdir({}): {}", path, get_sys_err_string());
        return false;
    }
    // A folder that the player refused is somebody else's, wherever it stands.
    if (is_refused_folder(folder.get(), path)) return false;
    if (inside && !players(folder.get())) return remove_if_left_empty(parent, name, folder.get(), path);
    // What stayed inside was logged where it stayed; the folders around it say no more.
    return remove_contents(folder.get(), path, reach, level, players) &&
           remove_name_of(parent, name, folder.get(), path);
}

// Anything but a folder goes at once: unlinking never follows a link, and refuses only a folder itself.
bool remove_entry(int folder, const std::string& name, const std::string& path, int level, const FolderTest& players) {
    if (unlink_unless_folder(folder, name, path)) return true;
    return errno == EISDIR && remove_folder(folder, name, path, Reach::Tree, level, players);
}

// The open folder of that path, the held one or else one opened without following a link, to work in.
struct Opened {
    Descriptor own;
    int folder = -1;
};
Opened open_folder(std::string_view folder) {
    const int held = held_folders::find(folder);
    if (held >= 0) return {Descriptor(), held};
    const Location place = locate_in_folder(folder);
    if (!place) return {};
    Descriptor opened(openat(place.folder, place.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (opened && is_refused_folder(opened.get(), folder)) return {};
    const int descriptor = opened.get();
    return {std::move(opened), descriptor};
}

// Another user may rename anything in a shared folder to a name that is swept, so nothing is swept there.
bool may_sweep(int folder, std::string_view path) {
    if (!is_shared_folder(folder)) return true;
    debuginfo("Swept nothing in {}: another user controls what stands in it", path);
    return false;
}

}  // namespace

bool remove_if_unlocked(int folder, const std::string& name, std::string_view shown) {
    struct stat named {};
    if (fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !is_own_kind(named)) return false;
    const Descriptor file(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    // Looked at again once it is locked, since its name may have been given to something else meanwhile.
    if (!file || flock(file.get(), LOCK_EX | LOCK_NB) != 0 || fstat(file.get(), &opened) != 0 || !is_own_kind(opened) ||
        !names_open_file(folder, name, file.get())) {
        return false;
    }
    if (unlinkat(folder, name.c_str(), 0) == 0) return true;
    debug("Could not remove({}): {}", shown, get_sys_err_string());
    return false;
}

bool unlink_unless_folder(int folder, const std::string& name, std::string_view shown) {
    if (unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT) return true;
    if (errno == EISDIR) return false;
    const int error = errno;
    debug("Could not remove({}): {}", shown, std::strerror(error));
    errno = error;
    return false;
}

bool made_by_this_process(int folder) {
    return is_players_folder(folder, -1);
}

void remove_tree_at(int folder, const std::string& name, const std::string& shown) {
    remove_entry(folder, name, shown, 0, made_by_this_process);
}

bool remove_through(int descriptor, const std::string& path, bool whole_tree, const FolderTest& players) {
    const bool emptied =
        remove_contents(descriptor, rtrim(path, "/"), whole_tree ? Reach::Tree : Reach::Files, 0, players);
    if (!emptied) return false;
    const Location place = locate_in_folder(path);
    if (!place) {
        debug("Could not rmdir({}): {}", path, get_sys_err_string());
        return false;
    }
    return remove_name_of(place.folder, place.name, descriptor, path);
}

bool killdir(const OwnName& directory) {
    const std::string& path = directory.path();
    if (path.empty()) return true;
    if (const std::optional<bool> removed = remove_held_folder(path, false)) return *removed;
    const Location place = locate_in_folder(path);
    if (!place) {
        if (errno == ENOENT) return true;
        debug("Could not rmdir({}): {}", path, get_sys_err_string());
        return false;
    }
    if (unlinkat(place.folder, place.name.c_str(), 0) == 0) return true;  // A link or a file in the folder's place.
    if (errno == EISDIR) return remove_folder(place.folder, place.name, path, Reach::Files, 0, made_by_this_process);
    if (errno == ENOENT) return true;
    debug("Could not rmdir({}): {}", path, get_sys_err_string());
    return false;
}

bool remove_tree(const OwnName& folder) {
    const std::string& path = folder.path();
    if (path.empty()) return true;
    if (const std::optional<bool> removed = remove_held_folder(path, true)) return *removed;
    const Location place = locate_in_folder(path);
    if (!place) return errno == ENOENT;
    return remove_entry(place.folder, place.name, path, 0, made_by_this_process);
}

void remove_files(std::string_view folder, const NameTest& doomed) {
    const std::string path(folder);
    const Opened opened = open_folder(folder);
    if (opened.folder < 0 || !may_sweep(opened.folder, path)) return;
    for (const std::string& name : entries_of(opened.folder)) {
        if (doomed(name)) unlink_unless_folder(opened.folder, name, join_path(path, name));
    }
}

std::vector<std::string> remove_abandoned_files(std::string_view folder) {
    const std::string path(folder);
    // A game's folder played in place may be a link of the user's; what goes in it is only ever a locked file.
    const Location opened = locate_folder(existing_spelling(rtrim(path, "/")));
    std::vector<std::string> removed;
    if (!opened || !may_sweep(opened.folder, path)) return removed;
    for (const std::string& name : entries_of(opened.folder)) {
        if (is_unique_temporary_name(name) && remove_if_unlocked(opened.folder, name, join_path(path, name))) {
            removed.push_back(name);
        }
    }
    return removed;
}

}  // namespace zyr
