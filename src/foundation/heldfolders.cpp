/*
 * Turns paths into an open folder and a name below it, the form that the system's *at() calls
 * take. A registry under a lock lists the folders this process holds open, and locate() asks it
 * first: a path inside a held folder is walked part by part from that folder's descriptor, and any
 * other path is left to the system. The other functions look up, list, link, rename, copy and
 * remove through such places. A failure mostly travels as an errno value, either in errno itself
 * or in the error of a Location.
 */
#include "foundation/heldfolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

#include "foundation/debuglog.h"
#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/paths.h"
#include "foundation/util.h"

namespace zyr {

namespace {

// The descriptor is recorded here but not owned: taking an entry out of the registry does not
// close it.
struct HeldFolder {
    std::string path;
    int descriptor = -1;
    std::string name;       // The last part of the path.
    struct stat parent {};  // The folder that holds it, as the system found it when it was held or renamed.
};

HeldFolder held_folder_of(std::string path, int descriptor) {
    HeldFolder folder{.path = std::move(path), .descriptor = descriptor};
    folder.name = folder.path.substr(folder.path.rfind('/') + 1);
    // If the parent cannot be read it is zeroed, and the inode number 0 then tells is_parent_of()
    // that there is nothing to compare with.
    if (fstatat(descriptor, "..", &folder.parent, 0) != 0) folder.parent = {};
    return folder;
}

// Whether the folder of this path, found by the system however it is spelt, is the one that holds the held folder.
bool is_parent_of(std::string_view path, const HeldFolder& folder) {
    struct stat status {};
    // The path arrives with its last part cut off at the slash, so the parent of "/games" arrives
    // as "", which stands for the root.
    const std::string parent = path.empty() ? "/" : std::string(path);
    return folder.parent.st_ino != 0 && stat(parent.c_str(), &status) == 0 && same_inode(status, folder.parent);
}

// The folders that this process holds.
SharedList<HeldFolder>& registry() {
    return shared_list<HeldFolder>();
}

// The entry of the open folder that matches the name in any case; of several, the same one on every machine.
std::string spelling_in(int folder, const std::string& name) {
    std::string match;
    for (const std::string& entry : list_open_folder(folder)) {
        // Folders are listed in no fixed order, so the greatest name in byte order wins: of "Game"
        // and "game" it is "game".
        if (equal_ignoring_case(entry, name) && entry > match) match = entry;
    }
    return match.empty() ? name : match;
}

bool stands_in(int folder, const std::string& name) {
    // A link is not followed, so one that leads nowhere still counts as standing here.
    struct stat status {};
    return fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

// The held folder of exactly this path, the latest holding of it: by its spelling, or else where the last part is a
// held folder's name and the rest leads to that folder's parent. Under the registry's lock.
const HeldFolder* held_at(const std::vector<HeldFolder>& folders, std::string_view key) {
    // Goes backwards because add() appends, so the latest holding is met first. The returned
    // pointer leads into the vector and is good only while the lock is held.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        if (folder->path == key) return &*folder;
    }
    const std::size_t slash = key.rfind('/');
    if (slash == std::string_view::npos) return nullptr;
    const std::string_view name = key.substr(slash + 1);
    // The spelling did not match, but the path may reach the folder another way, for instance
    // through a link higher up. Comparing names first keeps the system calls to likely candidates.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        if (folder->name == name && is_parent_of(key.substr(0, slash), *folder)) return &*folder;
    }
    return nullptr;
}

// The held folder that holds the path, the innermost one, and what lies below it. Only the parts that are named as a
// held folder are looked up in the system, so a path outside them all costs no more than its spelling.
std::optional<std::pair<int, std::string>> held_holder(const std::string& key) {
    SharedList<HeldFolder>& list = registry();
    const std::lock_guard lock(list.mutex);
    const HeldFolder* best = nullptr;
    for (const HeldFolder& folder : list.entries) {
        // The slash is checked so that "/a/b" holds "/a/b/c" but not "/a/bcd". The held folder
        // itself is not inside itself; find() answers for that.
        const bool inside =
            key.size() > folder.path.size() + 1 && key.starts_with(folder.path) && key[folder.path.size()] == '/';
        if (inside && (!best || folder.path.size() >= best->path.size())) best = &folder;  // The latest of one path.
    }
    if (best) return std::pair(best->descriptor, key.substr(best->path.size() + 1));
    // Cuts the path at its last slash, then at the one before, so the longest part that is a held
    // folder is found first. "/x/b/c" is tried as "/x/b" with "c" left over, then as "/x" with
    // "b/c".
    for (std::size_t end = key.rfind('/'); end != std::string::npos && end > 0; end = key.rfind('/', end - 1)) {
        if (const HeldFolder* folder = held_at(list.entries, std::string_view(key).substr(0, end))) {
            return std::pair(folder->descriptor, key.substr(end + 1));
        }
    }
    return std::nullopt;
}

bool anything_held() {
    SharedList<HeldFolder>& list = registry();
    const std::lock_guard lock(list.mutex);
    return !list.entries.empty();
}

}  // namespace

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    // The other one lets go before this one takes over, so the descriptor has one owner. Without
    // the check, moving onto itself would close the descriptor and then keep its number.
    if (this != &other) reset(other.release());
    return *this;
}

void Descriptor::reset(int descriptor) {
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = descriptor;
}

bool same_inode(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The inode alone would miss a file rewritten in place, so the size and the time of the last
// change, to the nanosecond, must match as well.
bool same_file_version(const struct stat& one, const struct stat& other) {
    return same_inode(one, other) && one.st_size == other.st_size && one.st_mtim.tv_sec == other.st_mtim.tv_sec &&
           one.st_mtim.tv_nsec == other.st_mtim.tv_nsec;
}

// A link that leads to the open file does not count, since the link's own inode is compared.
bool names_open_file(int folder, const std::string& name, int descriptor) {
    struct stat opened {};
    struct stat named {};
    return fstat(descriptor, &opened) == 0 && fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           same_inode(opened, named);
}

std::vector<std::string> list_open_folder(int folder) {
    // Opens the folder anew rather than duplicating the descriptor, so the listing has a read
    // position of its own and closing it leaves the caller's descriptor open.
    Descriptor listed(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listed) return {};
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(fdopendir(listed.get()), closedir);
    if (!listing) return {};
    // Must come after fdopendir() has succeeded: until then the Descriptor is what closes it on an
    // early return.
    listed.release();  // The listing closes it.
    std::vector<std::string> names;
    while (const dirent* entry = readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    return names;
}

bool is_own_kind(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_nlink == 1 && status.st_uid == geteuid();
}

// Deletes a file if it is a regular one of this user's with a single name and nobody else has it
// locked. The lock is held through the removal and goes when the file is closed on return. A file
// in use is left without waiting.
bool remove_if_unlocked(int folder, const std::string& name, std::string_view shown) {
    struct stat named {};
    if (fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !is_own_kind(named)) return false;
    // Should a pipe or a link take the name after the first look, O_NONBLOCK keeps the open from
    // waiting and O_NOFOLLOW refuses the link.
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

// A name that is already gone counts as success. A folder gives false with errno still EISDIR and
// no log entry, so the caller can tell it from a real failure.
bool unlink_unless_folder(int folder, const std::string& name, std::string_view shown) {
    if (unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT) return true;
    if (errno == EISDIR) return false;
    // Logging may change errno, so it is kept and put back for the caller.
    const int error = errno;
    debug("Could not remove({}): {}", shown, std::strerror(error));
    errno = error;
    return false;
}

// With "/t/work" held, "/t/work/a/b.txt" leaves "a/b.txt": "a" is opened from the held descriptor,
// and the result is that folder with the name "b.txt". The last part is not opened and need not
// exist, so the place can serve for a new file.
Location locate(std::string_view path, Spelling spelling) {
    const auto outside = [&] {
        // With AT_FDCWD the system takes the name as an ordinary path, absolute or from the
        // current folder.
        return Location{.folder = AT_FDCWD,
                        .name = spelling == Spelling::AnyCase ? existing_spelling(path) : std::string(path)};
    };
    if (!anything_held()) return outside();
    const std::optional<std::pair<int, std::string>> holder = held_holder(held_folders::key(path));
    if (!holder) return outside();

    Location location{.folder = holder->first};
    const std::vector<std::string> parts = split(holder->second, '/');
    for (std::size_t index = 0; index < parts.size(); ++index) {
        std::string part = parts[index];
        if (part.empty() || part == ".") continue;
        // held_folders::key() leaves ".." in place, and following it could lead out of the held
        // folder, so it is refused.
        if (part == "..") {
            location.folder = -1;
            location.error = EINVAL;
            return location;
        }
        // An exact match wins over other spellings. If nothing matches in any case, the given name
        // stays, so a new file gets the name as it was typed.
        if (spelling == Spelling::AnyCase && !stands_in(location.folder, part)) {
            part = spelling_in(location.folder, part);
        }
        if (index + 1 == parts.size()) {
            location.name = std::move(part);
            return location;
        }
        Descriptor next(openat(location.folder, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next) {
            // A link where a folder is needed is reported as something that is not a folder,
            // whichever of the two errors the system chose.
            location.error = errno == ELOOP ? ENOTDIR : errno;
            location.folder = -1;
            return location;
        }
        // The next folder was opened from the current one, which may be closed only now; the move
        // does that. A held folder's own descriptor is not in `opened` and so stays open.
        location.opened = std::move(next);
        location.folder = location.opened.get();
    }
    location.name = ".";
    return location;
}

// Unlike locate(), this also opens the parent folder of a path outside the held ones, so that
// later steps stay in that folder even if its path is renamed. A bare name without a slash stays
// relative to the current folder.
Location locate_in_folder(std::string_view path) {
    const auto refused = [](int error) {
        errno = error;
        return Location{.error = error};
    };
    const std::string bare = rtrim(path, "/");
    const std::size_t slash = bare.rfind('/');
    const std::string name = bare.substr(slash + 1);
    if (!is_entry_name(name)) return refused(EINVAL);
    Location location = locate(bare);
    if (!location) return refused(location.error);
    if (location.folder != AT_FDCWD || slash == std::string::npos) return location;
    // The slash is kept in the folder's part, so for "/b" the root is opened rather than an empty
    // path.
    Descriptor folder(open(bare.substr(0, slash + 1).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return refused(errno);
    location.name = name;
    location.opened = std::move(folder);
    location.folder = location.opened.get();
    return location;
}

Location locate_folder(std::string_view path) {
    // Asked first because locate() finds what lies inside a held folder, not the folder itself.
    // The result borrows the held descriptor, so it must not outlast the holding.
    const int held = held_folders::find(path);
    if (held >= 0) return Location{.folder = held, .name = "."};
    const Location place = locate(path);
    if (!place) return Location{.error = place.error};
    // Inside a held folder no link is followed; a folder elsewhere, such as a game's, may be a link of the user's.
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (place.folder == AT_FDCWD ? 0 : O_NOFOLLOW);
    Descriptor opened(openat(place.folder, place.name.c_str(), flags));
    if (!opened) return Location{.error = errno};
    Location location{.opened = std::move(opened), .name = "."};
    location.folder = location.opened.get();
    return location;
}

bool is_in_held_folder(std::string_view path) {
    return anything_held() && held_holder(held_folders::key(path)).has_value();
}

Location given_location(std::string_view name) {
    return locate(name, Spelling::AnyCase);
}

std::optional<Location> own_location(std::string_view name) {
    Location location = locate(rtrim(name, "/"));
    if (location) return location;
    // The error moves to errno because the empty result cannot carry it; rename_over() relies on
    // this to fail with errno set.
    errno = location.error;
    return std::nullopt;
}

std::optional<Location> own_location_in_folder(std::string_view name) {
    Location location = locate_in_folder(rtrim(name, "/"));
    if (location) return location;
    errno = location.error;
    return std::nullopt;
}

// Gives the file a second name, not a copy, so a write through either shows in both. It fails if
// the name is taken or lies on another file system, and a link as source is refused rather than
// followed.
bool link_regular_file(std::string_view source, int folder, const std::string& name) {
    const Location from = given_location(source);
    struct stat status {};
    return from && fstatat(from.folder, from.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(status.st_mode) && linkat(from.folder, from.name.c_str(), folder, name.c_str(), 0) == 0;
}

bool rename_without_replacing(const Location& from, const Location& to) {
    const char* const old_name = from.name.c_str();
    const char* const new_name = to.name.c_str();
    if (renameat2(from.folder, old_name, to.folder, new_name, RENAME_NOREPLACE) == 0) return true;
    // These two errors mean that the kernel or the file system does not know the flag. Others,
    // such as EEXIST, are real answers and end it here.
    if (errno != EINVAL && errno != ENOSYS) return false;
    struct stat status {};
    if (fstatat(from.folder, old_name, &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!S_ISDIR(status.st_mode)) {
        // linkat() fails if the new name is taken, so it checks and claims the name in one step.
        // The old name goes only after the new one stands.
        return linkat(from.folder, old_name, to.folder, new_name, 0) == 0 && unlinkat(from.folder, old_name, 0) == 0;
    }
    // A folder cannot have a second name; nothing but the player itself makes one of its own names meanwhile.
    if (fstatat(to.folder, new_name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return renameat(from.folder, old_name, to.folder, new_name) == 0;
}

bool copy_whole(File& from, File& to) {
    constexpr std::int64_t BlockSize = 64 * 1024;
    // The size is taken once, so bytes added meanwhile are not copied, and a file that ends early
    // gives an empty block and false. 150000 bytes go as 65536, 65536 and 18928.
    for (std::int64_t left = from.size(); left > 0;) {
        const std::string block = from.read_string(std::min(left, BlockSize));
        if (block.empty() || !to.write(block)) return false;
        left -= std::ssize(block);
    }
    // Closing is part of the copy: if it fails, so does the whole.
    return to.close();
}

bool keep_as_private(const File& copy, const struct stat& source) {
    struct stat status {};
    constexpr mode_t Owner = S_IRUSR | S_IWUSR;
    if (fstat(copy.descriptor(), &status) != 0) return false;
    // Rights are taken away, never added. A copy of 0644 from a source of 0640 becomes 0640; from
    // a source of 0400 it becomes 0600, since the owner's read and write bits are let through.
    const mode_t narrowed = status.st_mode & (source.st_mode | Owner) & 0777;
    return narrowed == (status.st_mode & 0777) || fchmod(copy.descriptor(), narrowed) == 0;
}

bool rename_over(const OwnName& from, const Location& to) {
    const std::optional<Location> old_place = own_location(from.path());
    if (!old_place) return false;
    if (!to) {
        errno = to.error;
        return false;
    }
    return renameat(old_place->folder, old_place->name.c_str(), to.folder, to.name.c_str()) == 0;
}

namespace held_folders {

// Gives the spelling under which folders are registered and looked up: "/a//b/./c/" becomes
// "/a/b/c". This loop resolves neither links nor "..".
std::string key(std::string_view path) {
    const std::string absolute = absolute_path(path);
    std::string tidy;
    tidy.reserve(absolute.size());
    for (std::size_t start = 0; start < absolute.size();) {
        const std::size_t end = std::min(absolute.find('/', start), absolute.size());
        const std::string_view part = std::string_view(absolute).substr(start, end - start);
        if (!part.empty() && part != ".") tidy.append("/").append(part);
        start = end + 1;
    }
    return tidy.empty() ? "/" : tidy;
}

// Holding the same path twice makes two entries, and lookups prefer the later one.
void add(std::string_view path, int descriptor) {
    SharedList<HeldFolder>& list = registry();
    const std::lock_guard lock(list.mutex);
    list.entries.push_back(held_folder_of(key(path), descriptor));
}

void rename(int descriptor, std::string_view path) {
    SharedList<HeldFolder>& list = registry();
    const std::lock_guard lock(list.mutex);
    const std::string name = key(path);
    for (HeldFolder& folder : list.entries) {
        // The entry is built anew, since a move may change the parent as well as the name. The
        // descriptor still leads to the same folder after the move.
        if (folder.descriptor == descriptor) folder = held_folder_of(name, descriptor);
    }
}

// Should come before the descriptor is closed: the system reuses numbers, and an entry left behind
// would lead paths into whatever is opened next.
void remove(int descriptor) {
    SharedList<HeldFolder>& list = registry();
    const std::lock_guard lock(list.mutex);
    std::erase_if(list.entries, [&](const HeldFolder& folder) { return folder.descriptor == descriptor; });
}

// Finds the held folder itself, not one that merely contains the path, and gives -1 if there is
// none.
int find(std::string_view path) {
    SharedList<HeldFolder>& list = registry();
    const std::lock_guard lock(list.mutex);
    const HeldFolder* found = held_at(list.entries, key(path));
    return found ? found->descriptor : -1;
}

}  // namespace held_folders

}  // namespace zyr
