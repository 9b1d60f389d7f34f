#include "foundation/fileutil.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/heldfolders.h"
#include "foundation/ownership.h"
#include "foundation/paths.h"
#include "foundation/platform.h"
#include "foundation/util.h"

namespace zyr {

namespace slots {
void (*own_folder_step)(FolderStep step, std::string_view path) = [](FolderStep, std::string_view) {};
}  // namespace slots

namespace {

// The name that the system knows a folder by, however it was spelt and ended.
std::string folder_spelling(std::string_view folder) {
    const std::string bare = rtrim(folder, PathSeparators);
    if (bare.empty()) return is_absolute_path(folder) ? "/" : "";
    return existing_spelling(bare);
}

bool has_type(const std::string& path, FileType type) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return false;
    return type == FileType::Folder ? S_ISDIR(status.st_mode) : S_ISREG(status.st_mode);
}

constexpr mode_t OwnFolderPermissions = S_IRWXU;
constexpr std::string_view ProbeName = "__testwrite";  // Of a folder that is tried for writing.
constexpr int OwnFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A given name, in any case: through the descriptor of a held folder where it lies inside one.
Location given_location(std::string_view name) {
    return locate(name, Spelling::AnyCase);
}

// An own name, exactly as spelt, or errno set.
std::optional<Location> own_location(std::string_view name) {
    Location location = locate(rtrim(name, "/"));
    if (location) return location;
    errno = location.error;
    return std::nullopt;
}

// The same, with the folder that holds it open, for work that must stay in that one folder.
std::optional<Location> own_location_in_folder(std::string_view name) {
    Location location = locate_in_folder(rtrim(name, "/"));
    if (location) return location;
    errno = location.error;
    return std::nullopt;
}

int make_folder(const std::string& path, const std::function<bool()>& stands) {
    constexpr mode_t Permissions = 0777;  // Less the user's umask.
    if (stands()) {
        debuginfo("makedir: {} already exists", path);
        return 0;
    }
    if (mkdir(path.c_str(), Permissions) == 0) return 0;

    const int error = errno;
    // Another process may just have made it; a plain file of that name will not do.
    if (error == EEXIST && stands()) return 0;
    debug("Could not mkdir({}): {}", path, get_windows_error(error));
    errno = error;  // For the caller's message, whatever writing the log did.
    return 1;
}

// A second name for a regular file that is itself no link.
bool link_regular_file(std::string_view source, int folder, const std::string& name) {
    const Location from = given_location(source);
    struct stat status {};
    return from && fstatat(from.folder, from.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(status.st_mode) && linkat(from.folder, from.name.c_str(), folder, name.c_str(), 0) == 0;
}

// Where the file system cannot rename without replacing, a file is given its new name as a second one.
bool rename_without_replacing(const Location& from, const Location& to) {
    const char* const old_name = from.name.c_str();
    const char* const new_name = to.name.c_str();
    if (renameat2(from.folder, old_name, to.folder, new_name, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    struct stat status {};
    if (fstatat(from.folder, old_name, &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!S_ISDIR(status.st_mode)) {
        return linkat(from.folder, old_name, to.folder, new_name, 0) == 0 && unlinkat(from.folder, old_name, 0) == 0;
    }
    // A folder cannot have a second name; nothing but the player itself makes one of its own names meanwhile.
    if (fstatat(to.folder, new_name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return renameat(from.folder, old_name, to.folder, new_name) == 0;
}

// A file that grows while it is copied is copied to the length that it had.
bool copy_whole(File& from, File& to) {
    constexpr std::int64_t BlockSize = 64 * 1024;
    for (std::int64_t left = from.size(); left > 0;) {
        const std::string block = from.read_string(std::min(left, BlockSize));
        if (block.empty() || !to.write(block)) return false;
        left -= std::ssize(block);
    }
    return to.close();
}

// Refuses to copy a file onto itself, which would empty it first. The copy is opened knowing what it copies.
bool copy_replacing(std::string_view source, const Location& destination,
                    const std::function<File(const struct stat& source)>& open_copy) {
    File from = open_file(source);
    if (!from) return false;
    struct stat opened {};
    struct stat named {};
    if (fstat(from.descriptor(), &opened) != 0) return false;
    if (destination && fstatat(destination.folder, destination.name.c_str(), &named, 0) == 0 &&
        same_inode(opened, named)) {
        errno = EINVAL;
        return false;
    }
    File to = open_copy(opened);
    return to && copy_whole(from, to);
}

// Those whom the source does not let read it may not read its copy either, whatever a link led to. The owner keeps
// the right to read and write it.
bool keep_as_private(const File& copy, const struct stat& source) {
    struct stat status {};
    constexpr mode_t Owner = S_IRUSR | S_IWUSR;
    if (fstat(copy.descriptor(), &status) != 0) return false;
    const mode_t narrowed = status.st_mode & (source.st_mode | Owner) & 0777;
    return narrowed == (status.st_mode & 0777) || fchmod(copy.descriptor(), narrowed) == 0;
}

bool move_to_new_file(const OwnName& from, const OwnName& to) {
    File source = open_own_file(from);
    File destination = open_own_file(to, OpenMode::New);
    if (!source || !destination) return false;
    if (copy_whole(source, destination)) {
        remove_own_file(from);
        return true;
    }
    remove_own_file(to);
    return false;
}

// Gives the new, locked file the temporary name, where nothing stands. Through /proc where the process may not link
// a descriptor itself.
bool give_name(int folder, const std::string& unique, int file, const std::string& name) {
    if (!unique.empty()) {
        return rename_without_replacing(Location{.folder = folder, .name = unique},
                                        Location{.folder = folder, .name = name});
    }
    const std::string proc = fmt::format("/proc/self/fd/{}", file);
    if (linkat(AT_FDCWD, proc.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    return errno == ENOENT && linkat(file, "", folder, name.c_str(), AT_EMPTY_PATH) == 0;
}

// A new file in the folder, locked before anyone can see it: one without a name where the file system can make one,
// else one under a unique name, which is then in `unique`.
Descriptor new_locked_file(int folder, const std::string& name, bool unnamed, std::string& unique) {
    unique.clear();
    Descriptor file(unnamed ? openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, NewFilePermissions) : -1);
    if (file) return flock(file.get(), LOCK_EX | LOCK_NB) == 0 ? std::move(file) : Descriptor();
    if (unnamed && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return {};
    const auto make_locked = [&](const std::string& candidate) {
        file.reset(
            openat(folder, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, NewFilePermissions));
        if (!file) return false;
        unique = candidate;
        if (flock(file.get(), LOCK_EX | LOCK_NB) == 0 && names_open_file(folder, unique, file.get())) return true;
        // One that a sweeping player took before it was locked is gone from its name, and another is made.
        unlinkat(folder, unique.c_str(), 0);  // Only where it still leads to ours, which nobody else then holds.
        file.reset();
        errno = EEXIST;
        return false;
    };
    if (make_under_new_name([&] { return unique_temporary_spelling(name); }, make_locked)) return file;
    unique.clear();
    return {};
}

// Clears the temporary name of what may not stand there: a link, a pipe, another file's second name; or one of ours
// that a player who died left, which goes only while this process holds its lock. False, with errno set, where it
// must stay: a folder, another user's file, or a file that another process is writing.
bool clear_temporary_name(int folder, const std::string& name, std::string_view shown) {
    struct stat status {};
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (S_ISDIR(status.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (status.st_uid != geteuid() && S_ISREG(status.st_mode)) {
        errno = EACCES;
        return false;
    }
    if (!is_own_kind(status)) return unlink_unless_folder(folder, name, shown);
    // Where another user may have renamed one of this user's files to the name, it may be anything of the user's.
    if (is_shared_folder(folder)) {
        errno = EACCES;
        return false;
    }
    if (remove_if_unlocked(folder, name, std::string(shown))) return true;
    debug("Could not lock {}: another process is writing it", shown);
    errno = EWOULDBLOCK;
    return false;
}

// What stands at a temporary name and must stay, such as a folder or another user's file, leaves the file to be written
// under a unique name beside it, which is then renamed over what it replaces like any other. Its path is in `written`.
Descriptor locked_file_beside(const Location& place, const std::string& path, std::string& written) {
    std::string unique;
    Descriptor file = new_locked_file(place.folder, place.name, false, unique);
    if (!file) return {};
    written = path.substr(0, path.rfind('/') + 1) + unique;
    debuginfo("Writing {} as {}: what stands under that name is left", path, written);
    return file;
}

// The replacement of open_replacement(), without asking the editor link first.
File open_private_replacement(std::string_view name) {
    File file = open_temporary(replacement_name(name));
    if (file && !limit_rights_to_source(file, name)) discard_replacement(file);
    return file;
}

// Renames over what stands at the place, found as the caller's rule says.
bool rename_over(const OwnName& from, const Location& to) {
    const std::optional<Location> old_place = own_location(from.path());
    if (!old_place) return false;
    if (!to) {
        errno = to.error;
        return false;
    }
    return renameat(old_place->folder, old_place->name.c_str(), to.folder, to.name.c_str()) == 0;
}

bool finish_replacement_at(File& replacement, std::string_view name, const Location& place, bool tell_editor) {
    if (replacement.sync() && rename_over(OwnName(replacement.name()), place)) {
        replacement.close();  // What it held is on the disk already.
        if (tell_editor) send_lump_modified_msg(name);
        return true;
    }
    const int error = errno;
    debug("Could not write {}: {}; it is unchanged", name,
          is_out_of_space(error) ? no_space_message(trimfilename(name)) : get_windows_error(error));
    discard_replacement(replacement);
    errno = error;
    return false;
}

std::list<OwnFolder>& held_by_process() {
    static auto* const folders = new std::list<OwnFolder>;  // Held until the program ends, statics and all.
    return *folders;
}

// The fnmatch() pattern for a mask, in which only "*" and "?" are special.
std::string mask_pattern(std::string_view mask) {
    if (mask.empty() || mask == "*.*") return "*";
    std::string pattern = anycase(mask);
    replacestr(pattern, "[", "[[]");
    return pattern;
}

}  // namespace

bool isfile(std::string_view filename) {
    return !filename.empty() && fileisreadable(filename);
}

bool fileisreadable(std::string_view filename) {
    return static_cast<bool>(open_file(filename));
}

bool fileiswriteable(std::string_view filename) {
    return static_cast<bool>(open_file(filename, OpenMode::ReadWrite));
}

bool is_taken(const OwnName& name) {
    const std::optional<Location> place = own_location(name.path());
    struct stat status {};
    return place && fstatat(place->folder, place->name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

std::int64_t file_length(std::string_view filename) {
    return open_file(filename).size();
}

void touchfile(std::string_view filename) {
    open_file(filename, OpenMode::ReadWrite);
}

void extendfile(File& file, std::int64_t length) {
    if (file.size() >= length) return;
    const std::int64_t position = file.tell();
    file.seek(length - 1);
    file.write_le<std::uint8_t>(0);
    file.seek(position);
}

void safekill(std::string_view filename) {
    if (filename.empty()) return;
    if (const Location place = given_location(filename)) unlink_unless_folder(place.folder, place.name, filename);
}

void remove_own_file(const OwnName& filename) {
    if (filename.path().empty()) return;
    if (const std::optional<Location> place = own_location(filename.path())) {
        unlink_unless_folder(place->folder, place->name, filename.path());
    }
}

File open_replacement(std::string_view name) {
    slots::open_hook(name, true);  // Where the editor forbids writing, replacing is writing too.
    return open_private_replacement(name);
}

// A temporary file is only emptied, renamed or removed by a process that holds its lock and has seen that the name
// still leads to what it locked, so that nobody takes away a file that another is writing. A new one is locked before
// it has its name, so it never needs a second look.
File open_temporary(const OwnName& temporary) {
    const std::string& path = temporary.path();
    const std::optional<Location> place = own_location_in_folder(path);
    if (!place) return {};
    // Each further try follows something that another process put under the name meanwhile.
    constexpr int Attempts = 100;
    bool unnamed = true;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        std::string unique;
        Descriptor file = new_locked_file(place->folder, place->name, unnamed, unique);
        if (!file) return {};
        if (give_name(place->folder, unique, file.get(), place->name)) {
            return File(path, OpenMode::ReadWrite, file.release(), false);
        }
        const int error = errno;
        if (!unique.empty()) unlinkat(place->folder, unique.c_str(), 0);
        if (error == EEXIST) {
            if (clear_temporary_name(place->folder, place->name, path)) continue;
            if (errno == EWOULDBLOCK) return {};
            std::string written;
            Descriptor beside = locked_file_beside(*place, path, written);
            return File(written, OpenMode::ReadWrite, beside ? beside.release() : -1, false);
        }
        if (!unique.empty()) {
            errno = error;
            return {};
        }
        unnamed = false;  // The file system cannot give a file without a name one: a unique name is renamed.
    }
    debug("Could not write {}: other processes keep making it", path);
    return {};
}

bool finish_replacement(File& replacement, std::string_view name) {
    return finish_replacement_at(replacement, name, given_location(name), true);
}

bool finish_own_replacement(File& replacement, const OwnName& name) {
    return finish_replacement_at(replacement, name.path(), locate(name.path()), false);
}

void discard_replacement(File& replacement) {
    if (const std::optional<Location> place = own_location_in_folder(replacement.name())) {
        if (names_open_file(place->folder, place->name, replacement.descriptor())) {
            unlinkat(place->folder, place->name.c_str(), 0);
        }
    }
    replacement.close();
}

bool replace_file(std::string_view name, std::string_view bytes) {
    slots::open_hook(name, true);
    return replace_whole(name, bytes, true);
}

bool replace_whole(std::string_view name, std::string_view bytes, bool tell_editor) {
    File file = open_private_replacement(name);
    if (!file) {
        debug("Could not write {}: {}; it is unchanged", name, get_sys_err_string());
        return false;
    }
    file.write(bytes);
    return finish_replacement_at(file, name, given_location(name), tell_editor);
}

OwnName replacement_name(std::string_view name) {
    return OwnName(temporary_spelling(existing_spelling(name)));
}

bool remove_if_abandoned(const OwnName& filename) {
    const std::optional<Location> place = own_location(filename.path());
    return place && remove_if_unlocked(place->folder, place->name, filename.path());
}

bool rename_file(const OwnName& from, std::string_view to) {
    return rename_over(from, given_location(to));
}

bool rename_to_new(const OwnName& from, const OwnName& to) {
    const std::optional<Location> old_place = own_location(from.path());
    const std::optional<Location> new_place = own_location(to.path());
    if (!old_place || !new_place) return false;
    if (rename_without_replacing(*old_place, *new_place)) return true;
    return errno == EXDEV && move_to_new_file(from, to);
}

bool limit_rights_to_source(const File& written, std::string_view source) {
    const Location place = given_location(source);
    struct stat status {};
    if (!place || fstatat(place.folder, place.name.c_str(), &status, 0) != 0) return true;
    return keep_as_private(written, status);
}

bool is_out_of_space(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

std::string no_space_message(std::string_view folder, int error) {
    const std::string_view named = folder.empty() ? "the current folder" : folder;
    if (error == EFBIG) return fmt::format("a file in {} would be larger than the file size limit allows", named);
    return fmt::format("no space left in {}", named);
}

bool copyfile(std::string_view source, std::string_view destination) {
    const auto open_copy = [&](const struct stat& from) {
        File copy = open_file(destination, OpenMode::Write);
        return copy && keep_as_private(copy, from) ? std::move(copy) : File();
    };
    return copy_replacing(source, given_location(destination), open_copy);
}

bool writeablecopyfile(std::string_view source, const OwnName& destination) {
    const auto open_copy = [&](const struct stat& from) {
        File copy = open_own_file(destination, OpenMode::Write);
        return copy && keep_as_private(copy, from) ? std::move(copy) : File();
    };
    const std::optional<Location> place = own_location(destination.path());
    if (place && copy_replacing(source, *place, open_copy)) return true;
    const int error = errno;
    debug("Could not copy({}, {}): {}", source, destination.path(),
          is_out_of_space(error) ? no_space_message(trimfilename(destination.path())) : get_windows_error(error));
    errno = error;
    return false;
}

bool link_file(std::string_view source, const OwnName& destination) {
    const std::optional<Location> place = own_location(destination.path());
    return place && link_regular_file(source, place->folder, place->name);
}

bool same_file(std::string_view first, std::string_view second) {
    const Location one_place = given_location(first);
    const Location other_place = given_location(second);
    struct stat one {};
    struct stat other {};
    return one_place && other_place &&
           fstatat(one_place.folder, one_place.name.c_str(), &one, AT_SYMLINK_NOFOLLOW) == 0 &&
           fstatat(other_place.folder, other_place.name.c_str(), &other, AT_SYMLINK_NOFOLLOW) == 0 &&
           same_inode(one, other);
}

bool unshare_file(std::string_view name) {
    const std::string path = existing_spelling(name);
    const Location place = given_location(path);
    struct stat status {};
    if (!place || fstatat(place.folder, place.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode) || status.st_nlink <= 1) {
        return true;
    }
    const OwnName own = replacement_name(path);
    remove_own_file(own);
    if (writeablecopyfile(path, own) && rename_file(own, path)) return true;
    remove_own_file(own);
    return false;
}

bool copyfiles(std::string_view source, std::string_view destination, bool copyhidden) {
    const std::string from = folder_spelling(source);
    bool all_copied = true;
    for (const std::string& name : findfiles(from, "", FileType::Plain, copyhidden)) {
        if (!writeablecopyfile(join_path(from, name), OwnName(destination, name))) all_copied = false;
    }
    return all_copied;
}

OwnFolder::OwnFolder(int descriptor, std::string path) : descriptor_(descriptor), path_(std::move(path)) {
    if (descriptor_ >= 0) held_folders::add(path_, descriptor_);
}

namespace {

// The folders that stood where the player had just made one of its own, by device and inode: somebody else's, left
// alone for the rest of the run. Never destroyed, as the held folders are not.
struct RefusedFolder {
    dev_t device = 0;
    ino_t inode = 0;
    bool passed_over = false;  // Whether the log has said that it was left.
};
struct Refusals {
    std::mutex mutex;
    std::vector<RefusedFolder> folders;
};
Refusals& refusals() {
    static auto* const list = new Refusals;
    return *list;
}

void refuse(const struct stat& folder) {
    Refusals& list = refusals();
    const std::lock_guard lock(list.mutex);
    list.folders.push_back({.device = folder.st_dev, .inode = folder.st_ino});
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

// Makes the folder, which must not stand there yet. A failure is logged, but where something already stands there.
bool make_new_folder_at(const Location& place, const std::string& path) {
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

// Whether what stands at the place may be what the player left there: anything but a folder, or a folder of this
// user's as the player makes its own, private and with no subfolder. False, with a reason, where it is somebody else's.
bool may_be_own_leftover(const Location& place, std::string& reason) {
    struct stat standing {};
    if (fstatat(place.folder, place.name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) != 0) return true;
    if (standing.st_uid != geteuid()) {
        reason = "it belongs to another user";
        return false;
    }
    const bool no_subfolder = standing.st_nlink == 2 || standing.st_nlink == 1;
    const bool private_or_fixed = (standing.st_mode & 07777) == OwnFolderPermissions || !keeps_rights(place.folder);
    if (S_ISDIR(standing.st_mode) && (!private_or_fixed || !no_subfolder)) {
        reason = "it is not a folder that the player made";
        return false;
    }
    return true;
}

// What this user left where a folder of the player's is made is removed; what another user put there stays, and so
// does a folder that the player would not have made.
bool remove_leftover_at(const Location& place, const std::string& path) {
    std::string reason;
    if (!may_be_own_leftover(place, reason)) {
        debug("Could not mkdir({}): what stands there is left, since {}", path, reason);
        errno = EEXIST;
        return false;
    }
    debuginfo("Removing {}, which stood where a new folder of the player's is made", path);
    remove_tree_at(place.folder, place.name, path);
    return true;
}

// A working folder that holds a refused one loses its mark, so that no later start removes it as a whole.
void unmark_holder(const Location& place, const std::string& path) {
    const std::string bare = rtrim(path, "/");
    const std::size_t slash = bare.rfind('/');
    if (slash == std::string::npos || held_folders::find(bare.substr(0, slash)) != place.folder) return;
    unlinkat(place.folder, std::string(WorkingFolderMark).c_str(), 0);
}

}  // namespace

bool is_refused_folder(int descriptor, std::string_view shown) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) return false;
    Refusals& list = refusals();
    const std::lock_guard lock(list.mutex);
    for (RefusedFolder& refused : list.folders) {
        if (refused.device != status.st_dev || refused.inode != status.st_ino) continue;
        if (!std::exchange(refused.passed_over, true)) {
            debug("Left {} as it is: the player did not make it, though it stands under a name of the player's", shown);
        }
        return true;
    }
    return false;
}

bool remove_own_leftover(const OwnName& name) {
    const std::string& path = name.path();
    const std::optional<Location> place = own_location_in_folder(path);
    if (!place || place->name == ".") return false;
    std::string reason;
    if (!may_be_own_leftover(*place, reason)) {
        debug("Left {} where it is: {}", path, reason);
        return false;
    }
    remove_tree_at(place->folder, place->name, path);
    return !is_taken(name);
}

OwnFolder OwnFolder::open_made(const Location& place, const std::string& path) {
    Descriptor opened(openat(place.folder, place.name.c_str(), OwnFolderFlags));
    if (!opened) {
        const int error = errno == ELOOP || errno == ENOTDIR ? EEXIST : errno;  // A link or a file took its name.
        debug("Could not open {}, just made: {}", path, get_windows_error(error));
        errno = error;
        return {};
    }
    if (!is_as_made(opened.get(), place.folder) || !names_open_file(place.folder, place.name, opened.get())) {
        struct stat status {};
        if (fstat(opened.get(), &status) == 0) refuse(status);
        unmark_holder(place, path);
        debug("Could not make {}: another folder took its place as it was made, and is left as it is", path);
        errno = EEXIST;
        return {};
    }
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
        if (errno != EEXIST || !remove_leftover_at(*place, path)) return {};
        if (!make_new_folder_at(*place, path)) {
            const int error = errno;
            debug("Could not mkdir({}): {}; what stands there could not be removed", path, get_windows_error(error));
            errno = error;
            return {};
        }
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

bool OwnFolder::same_file(std::string_view name, std::string_view other) const {
    const Location other_place = given_location(other);
    struct stat one {};
    struct stat another {};
    return is_entry_name(name) && other_place &&
           fstatat(descriptor_, std::string(name).c_str(), &one, AT_SYMLINK_NOFOLLOW) == 0 &&
           fstatat(other_place.folder, other_place.name.c_str(), &another, AT_SYMLINK_NOFOLLOW) == 0 &&
           same_inode(one, another);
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

bool OwnFolder::rename_within(std::string_view from, std::string_view to) const {
    if (!is_entry_name(from) || !is_entry_name(to)) {
        errno = EINVAL;
        return false;
    }
    return rename_without_replacing(Location{.folder = descriptor_, .name = std::string(from)},
                                    Location{.folder = descriptor_, .name = std::string(to)});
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
    if (!rename_without_replacing(*old_place, *new_place)) return false;
    slots::own_folder_step(slots::FolderStep::Renamed, to.path());
    if (!names_open_file(new_place->folder, new_place->name, descriptor_)) {
        // Another process put something else under one of the names meanwhile. What stands under the new one goes
        // back under the old one, unchanged, where that is free again; else both are left as they are.
        const bool put_back = rename_without_replacing(*new_place, *old_place);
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

std::vector<std::string> OwnFolder::remove_files_if(const std::function<bool(std::string_view name)>& doomed) const {
    std::vector<std::string> removed;
    for (const std::string& name : list_open_folder(descriptor_)) {
        if (doomed(name) && unlink_unless_folder(descriptor_, name, join_path(path_, name))) removed.push_back(name);
    }
    return removed;
}

void hold_until_removed(OwnFolder folder) {
    if (folder) held_by_process().push_back(std::move(folder));
}

std::optional<bool> remove_held_folder(std::string_view path, bool whole_tree) {
    std::list<OwnFolder>& folders = held_by_process();
    const std::string key = held_folders::key(path);
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        if (held_folders::key(folder->path()) != key) continue;
        const bool removed = folder->remove_all(whole_tree ? OwnFolder::Reach::Tree : OwnFolder::Reach::Files);
        folders.erase(std::next(folder).base());
        return removed;
    }
    const int descriptor = held_folders::find(path);
    if (descriptor < 0) return std::nullopt;
    return remove_through(descriptor, std::string(path), whole_tree);
}

void let_go_of_held_folders() {
    held_by_process().clear();
    Refusals& list = refusals();
    const std::lock_guard lock(list.mutex);
    list.folders.clear();
}

const OwnFolder* held_folder(std::string_view path) {
    const std::string key = held_folders::key(path);
    for (auto folder = held_by_process().rbegin(); folder != held_by_process().rend(); ++folder) {
        if (held_folders::key(folder->path()) == key) return &*folder;
    }
    return nullptr;
}

bool is_own_temporary_name(std::string_view name, const std::function<bool(std::string_view file)>& writes) {
    return is_players_temporary_name(name, [&](std::string_view file) { return file == ProbeName || writes(file); });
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

bool isdir(std::string_view path) {
    return has_type(folder_spelling(path), FileType::Folder);
}

bool isrealdir(std::string_view path) {
    struct stat status {};
    return lstat(folder_spelling(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

int makedir(std::string_view directory) {
    return make_folder(std::string(directory), [&] { return isdir(directory); });
}

bool diriswriteable(std::string_view directory) {
    if (directory.empty()) return false;
    const std::string archinym = existing_spelling(join_path(directory, "archinym.lmp"));
    if (isfile(archinym) && faccessat(AT_FDCWD, archinym.c_str(), W_OK, AT_EACCESS) != 0) return false;
    // A file without a name is tried, which leaves the folder as it was; where the file system cannot make one, a file
    // under a new name.
    const std::string folder = folder_spelling(directory);
    const Descriptor probe(open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (probe) return true;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
    const auto probe_named = [&](const std::string& name) {
        const OwnName named(folder, name);
        if (!open_own_file(named, OpenMode::New)) return false;
        remove_own_file(named);
        return true;
    };
    return make_under_new_name([] { return unique_temporary_spelling(ProbeName); }, probe_named);
}

std::vector<std::string> findfiles(std::string_view directory, std::string_view namemask, FileType filetype,
                                   bool findhidden) {
    const std::string pattern = mask_pattern(namemask);
    // Listed and looked at through one descriptor of the folder, the held one where it is held.
    const Location opened = directory.empty() ? Location() : locate_folder(folder_spelling(directory));
    if (!opened) return {};
    std::vector<std::string> names = list_open_folder(opened.folder);
    std::erase_if(names, [&](const std::string& name) {
        if (name.starts_with('.') && !findhidden) return true;
        struct stat status {};
        return fnmatch(pattern.c_str(), anycase(name).c_str(), FNM_NOESCAPE) != 0 ||
               fstatat(opened.folder, name.c_str(), &status, 0) != 0 ||
               (filetype == FileType::Folder ? !S_ISDIR(status.st_mode) : !S_ISREG(status.st_mode));
    });
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return equal_ignoring_case(a, b) ? a < b : anycase(a) < anycase(b);
    });
    return names;
}

std::string get_sys_err_string() {
    return get_windows_error(errno);
}

}  // namespace zyr
