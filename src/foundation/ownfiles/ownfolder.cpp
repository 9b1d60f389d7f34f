#include "foundation/ownfiles/ownfolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/debuglog.h"
#include "foundation/fileutil.h"
#include "foundation/ownfiles/descriptors.h"
#include "foundation/ownfiles/entries.h"
#include "foundation/ownfiles/heldfolders.h"
#include "foundation/ownfiles/ownership.h"
#include "foundation/ownfiles/removal.h"
#include "foundation/ownfiles/workingfolder.h"
#include "foundation/paths.h"
#include "foundation/platform.h"
#include "foundation/util.h"

namespace zyr {

namespace slots {
void (*own_folder_step)(FolderStep step, std::string_view path) = [](FolderStep, std::string_view) {};
}  // namespace slots

namespace {

constexpr mode_t OwnFolderPermissions = S_IRWXU;
constexpr int OwnFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::list<OwnFolder>& held_by_process() {
    static auto* const folders = new std::list<OwnFolder>;  // Held until the program ends, statics and all.
    return *folders;
}

// The folders that stood where the player had just made one of its own, by device and inode: somebody else's, left
// alone for the rest of the run.
struct RefusedFolder {
    dev_t device = 0;
    ino_t inode = 0;
    bool passed_over = false;  // Whether the log has said that it was left.
};
SharedList<RefusedFolder>& refusals() {
    return shared_list<RefusedFolder>();
}

void refuse(const struct stat& folder) {
    SharedList<RefusedFolder>& list = refusals();
    const std::lock_guard lock(list.mutex);
    list.entries.push_back({.device = folder.st_dev, .inode = folder.st_ino});
}

void refuse_open(int folder) {
    struct stat status {};
    if (fstat(folder, &status) == 0) refuse(status);
}

// The rights that mkdir() gives a folder that asks for `asked`: less the umask, and with the bit that hands on the
// group where the folder that holds it has it.
mode_t rights_given(mode_t asked, const struct stat& holder) {
    const mode_t mask = umask(S_IRWXG | S_IRWXO);  // Read by setting it: meanwhile nothing is made wider than before.
    umask(mask);
    return (asked & ~mask & 0777) | (holder.st_mode & S_ISGID);
}

// Whether the file system keeps the rights that a folder is given. Those of USB sticks and of the other system's disks,
// where games often come from, give every folder the same rights, whatever was asked.
bool keeps_rights(int folder) {
    using SystemType = decltype(std::declval<struct statfs>().f_type);
    constexpr std::array<SystemType, 4> Fixed = {
        0x4d44,      // FAT
        0x2011bab0,  // exFAT
        0x5346544e,  // NTFS
        0x65735546,  // A file system in a user's process, such as NTFS or exFAT on most desktops
    };
    struct statfs system {};
    return fstatfs(folder, &system) != 0 || std::ranges::find(Fixed, system.f_type) == Fixed.end();
}

// Whether the open folder is still what a fresh mkdir() gave: empty, this user's, with the rights that were asked for.
// Anything else was put under its name between the making and the opening.
bool is_as_made(int folder, int holder) {
    struct stat status {};
    struct stat holding {};
    if (fstat(folder, &status) != 0 || fstatat(holder, ".", &holding, 0) != 0) return false;  // Or AT_FDCWD.
    // A folder's links are its own name, its "." and each subfolder's ".."; some file systems count none and give 1.
    const bool no_subfolder = status.st_nlink == 2 || status.st_nlink == 1;
    const bool rights_as_asked = (status.st_mode & 07777) == rights_given(OwnFolderPermissions, holding);
    return S_ISDIR(status.st_mode) && status.st_uid == geteuid() && no_subfolder &&
           (rights_as_asked || !keeps_rights(folder)) && list_open_folder(folder).empty();
}

// Makes the folder, which must not stand there yet. A failure is logged; where anything already stands under the name,
// that is left as it is, whatever it is: only its maker knows whether it may go.
bool make_new_folder_at(const Location& place, const std::string& path) {
    slots::own_folder_step(slots::FolderStep::Making, path);
    if (mkdirat(place.folder, place.name.c_str(), OwnFolderPermissions) == 0) {
        slots::own_folder_step(slots::FolderStep::Made, path);
        return true;
    }
    const int error = errno;
    if (error != EEXIST) {
        debug("Could not mkdir({}): {}", path,
              is_out_of_space(error) ? no_space_message(trimfilename(rtrim(path, "/"))) : get_windows_error(error));
    }
    errno = error;
    return false;
}

// The folder just made at the place, opened without following a link, if it is still what was made, and made private.
// Otherwise what stands there is left as it is for the rest of the run, the log says why, and it is closed: with
// EEXIST where something else took the folder's place, and EACCES where it cannot be made private.
Descriptor open_made_private(const Location& place, const std::string& path) {
    Descriptor opened(openat(place.folder, place.name.c_str(), OwnFolderFlags));
    if (!opened) {
        const int error = errno == ELOOP || errno == ENOTDIR ? EEXIST : errno;  // A link or a file took its name.
        debug("Could not open {}, just made: {}", path, get_windows_error(error));
        errno = error;
        return {};
    }
    if (!is_as_made(opened.get(), place.folder) || !names_open_file(place.folder, place.name, opened.get())) {
        refuse_open(opened.get());
        debug("Could not make {}: another folder took its place as it was made, and is left as it is", path);
        errno = EEXIST;
        return {};
    }
    if (!make_private(opened.get(), path)) {  // Which logs why.
        refuse_open(opened.get());
        errno = EACCES;
        return {};
    }
    return opened;
}

// What stands where a folder of the player's was to be made is somebody else's, or a leftover that only its maker can
// prove to be its own: it is left as it is, and a folder there is never worked in, emptied or removed for the rest of
// the run, as one that took a made folder's place. Keeps errno.
void leave_what_stands(const Location& place, const std::string& path) {
    const int error = errno;
    struct stat status {};
    if (fstatat(place.folder, place.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode)) {
        refuse(status);
    }
    debug("Could not mkdir({}): something stands under that name, and is left as it is", path);
    errno = error;
}

}  // namespace

// Gives the folder just made its own rights, 0700 whatever the umask, and confirms that no other user may now write in
// it, as one may that inherits a default ACL from its parent that lets them in. The bit that hands on the group stays
// as mkdir() gave it. A file system that keeps no rights of its own is taken as it is.
bool make_private(int folder, const std::string& path) {
    struct stat status {};
    if (!keeps_rights(folder)) return true;
    if (fstat(folder, &status) != 0 || fchmod(folder, OwnFolderPermissions | (status.st_mode & S_ISGID)) != 0 ||
        fstat(folder, &status) != 0) {
        debug("Could not make {} private: {}", path, get_windows_error(errno));
        return false;
    }
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) == 0 && !is_shared_folder(folder)) return true;
    debug("Could not make {} private: other users may still write in it", path);
    return false;
}

Descriptor make_private_folder_in(int holder, const std::string& name, const std::string& path) {
    const Location place{.folder = holder, .name = name};
    if (!is_entry_name(name)) {
        errno = EINVAL;
        return {};
    }
    if (!make_new_folder_at(place, path)) return {};
    return open_made_private(place, path);
}

OwnFolder::OwnFolder(int descriptor, std::string path) : descriptor_(descriptor), path_(std::move(path)) {
    if (descriptor_ >= 0) held_folders::add(path_, descriptor_);
}

bool is_refused_folder(int descriptor, std::string_view shown) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) return false;
    SharedList<RefusedFolder>& list = refusals();
    const std::lock_guard lock(list.mutex);
    for (RefusedFolder& refused : list.entries) {
        if (refused.device != status.st_dev || refused.inode != status.st_ino) continue;
        if (!std::exchange(refused.passed_over, true)) {
            debug("Left {} as it is: the player did not make it, though it stands under a name of the player's", shown);
        }
        return true;
    }
    return false;
}

OwnFolder OwnFolder::open_made(const Location& place, const std::string& path) {
    Descriptor opened = open_made_private(place, path);
    if (!opened) return {};
    record_made_folder(opened.get(), path);
    return {opened.release(), path};
}

OwnFolder OwnFolder::make_new_in(int folder, std::string_view name, std::string path) {
    if (!is_entry_name(name)) {
        errno = EINVAL;
        return {};
    }
    const Location place{.folder = folder, .name = std::string(name)};
    if (!make_new_folder_at(place, path)) return {};
    return open_made(place, path);
}

OwnFolder OwnFolder::make(const OwnName& folder) {
    const std::string& path = folder.path();
    const std::optional<Location> place = own_location_in_folder(path);
    if (!place || place->name == ".") return {};
    if (!make_new_folder_at(*place, path)) {
        if (errno == EEXIST) leave_what_stands(*place, path);
        return {};
    }
    return open_made(*place, path);
}

OwnFolder OwnFolder::open_existing(const OwnName& folder) {
    const std::string& path = folder.path();
    const std::optional<Location> place = own_location(path);
    if (!place) return {};
    Descriptor opened(openat(place->folder, place->name.c_str(), OwnFolderFlags));
    struct stat status {};
    if (!opened || fstat(opened.get(), &status) != 0) return {};
    if (status.st_uid != geteuid()) {
        debug("Refused to use {}: it belongs to another user", path);
        errno = EACCES;
        return {};
    }
    if (is_refused_folder(opened.get(), path)) {
        errno = EEXIST;
        return {};
    }
    if (!names_open_file(place->folder, place->name, opened.get())) {
        errno = ENOENT;  // Something else took its name at once.
        return {};
    }
    return {opened.release(), path};
}

OwnFolder::OwnFolder(OwnFolder&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_)) {}

OwnFolder& OwnFolder::operator=(OwnFolder&& other) noexcept {
    if (this == &other) return *this;
    close();
    descriptor_ = std::exchange(other.descriptor_, -1);
    path_ = std::move(other.path_);
    return *this;
}

OwnFolder::~OwnFolder() {
    close();
}

void OwnFolder::close() {
    if (descriptor_ < 0) return;
    held_folders::remove(descriptor_);
    ::close(std::exchange(descriptor_, -1));
}

File OwnFolder::open(std::string_view name, OpenMode mode) const {
    return open_file(*this, name, mode);
}

std::vector<std::string> OwnFolder::files() const {
    std::vector<std::string> names = list_open_folder(descriptor_);
    std::erase_if(names, [&](const std::string& name) {
        struct stat status {};
        return fstatat(descriptor_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !is_own_kind(status);
    });
    std::sort(names.begin(), names.end());
    return names;
}

bool OwnFolder::link_in(std::string_view source, std::string_view name) const {
    if (!is_entry_name(name)) {
        errno = EINVAL;
        return false;
    }
    return link_regular_file(source, descriptor_, std::string(name));
}

bool OwnFolder::copy_in(std::string_view source, std::string_view name) const {
    File from = open_file(source);
    File to;
    struct stat source_status {};
    if (from && fstat(from.descriptor(), &source_status) == 0) to = open(name, OpenMode::New);
    if (to && keep_as_private(to, source_status) && copy_whole(from, to)) return true;
    const int error = errno;
    debug("Could not copy({}, {}): {}", source, join_path(path_, name),
          is_out_of_space(error) ? no_space_message(path_) : get_windows_error(error));
    errno = error;
    return false;
}

void OwnFolder::remove(std::string_view name) const {
    if (is_entry_name(name)) unlink_unless_folder(descriptor_, std::string(name), join_path(path_, name));
}

bool OwnFolder::move_out(std::string_view name, std::string_view to) const {
    const Location place = given_location(to);
    if (!is_entry_name(name) || !place) {
        errno = place ? EINVAL : place.error;
        return false;
    }
    return renameat(descriptor_, std::string(name).c_str(), place.folder, place.name.c_str()) == 0;
}

bool OwnFolder::rename_to_new(const OwnName& to) {
    const std::optional<Location> old_place = own_location_in_folder(path_);
    const std::optional<Location> new_place = own_location_in_folder(to.path());
    if (!old_place || !new_place) return false;
    if (!names_open_file(old_place->folder, old_place->name, descriptor_)) {
        debug("Could not rename {}: its name no longer leads to the folder that was made there", path_);
        errno = ENOENT;
        return false;
    }
    slots::own_folder_step(slots::FolderStep::Renaming, path_);
    // What is renamed is what stands under the old name at that moment, which may be something else by now.
    struct stat moved {};
    if (fstatat(old_place->folder, old_place->name.c_str(), &moved, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!rename_without_replacing(*old_place, *new_place)) return false;
    slots::own_folder_step(slots::FolderStep::Renamed, to.path());
    if (!names_open_file(new_place->folder, new_place->name, descriptor_)) {
        // Another process put something else under one of the names meanwhile. Only what this rename moved goes back,
        // unchanged, and only where the old name is free again; else both names are left as they are.
        struct stat standing {};
        const bool is_moved =
            fstatat(new_place->folder, new_place->name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) == 0 &&
            same_inode(standing, moved);
        const bool put_back = is_moved && rename_without_replacing(*new_place, *old_place);
        debug("Renamed {} to {}, but the new name does not lead to the folder that was made; {}", path_, to.path(),
              put_back ? "what was renamed is put back" : "both names are left as they are");
        errno = ENOENT;
        return false;
    }
    path_ = to.path();
    held_folders::rename(descriptor_, path_);
    return true;
}

bool OwnFolder::still_named() const {
    const std::optional<Location> place = own_location_in_folder(path_);
    return *this && place && names_open_file(place->folder, place->name, descriptor_);
}

bool OwnFolder::remove_all(Reach reach) {
    if (!*this) return false;
    const bool removed = remove_through(descriptor_, path_, reach == Reach::Tree);
    close();
    return removed;
}

OwnFolder OwnFolder::make_folder(std::string_view name) const {
    if (!is_entry_name(name)) {
        errno = EINVAL;
        return {};
    }
    return make(OwnName(path_, name));
}

void hold_until_removed(OwnFolder folder) {
    if (folder) held_by_process().push_back(std::move(folder));
}

std::optional<bool> remove_held_folder(std::string_view path, bool whole_tree) {
    // Found as the held folders find any path, so that another spelling of it, through a link or "..", is found too.
    const int descriptor = held_folders::find(path);
    if (descriptor < 0) return std::nullopt;
    std::list<OwnFolder>& folders = held_by_process();
    for (auto folder = folders.begin(); folder != folders.end(); ++folder) {
        if (folder->descriptor() != descriptor) continue;
        const bool removed = folder->remove_all(whole_tree ? OwnFolder::Reach::Tree : OwnFolder::Reach::Files);
        folders.erase(folder);
        return removed;
    }
    return remove_through(descriptor, std::string(path), whole_tree);
}

void let_go_of_held_folders() {
    held_by_process().clear();
    SharedList<RefusedFolder>& list = refusals();
    const std::lock_guard lock(list.mutex);
    list.entries.clear();
}

const OwnFolder* held_folder(std::string_view path) {
    const int descriptor = held_folders::find(path);
    if (descriptor < 0) return nullptr;
    for (const OwnFolder& folder : held_by_process()) {
        if (folder.descriptor() == descriptor) return &folder;
    }
    return nullptr;
}

bool make_own_folder(const OwnName& folder) {
    OwnFolder made = OwnFolder::make(folder);
    if (!made) return false;
    hold_until_removed(std::move(made));
    return true;
}

bool is_own_folder(const OwnName& folder) {
    const std::optional<Location> place = own_location(folder.path());
    struct stat status {};
    return place && fstatat(place->folder, place->name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(status.st_mode) && status.st_uid == geteuid();
}

}  // namespace zyr
