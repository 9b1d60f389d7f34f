#include "foundation/fileutil.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/paths.h"
#include "foundation/platform.h"
#include "foundation/random.h"
#include "foundation/rounding.h"
#include "foundation/util.h"

namespace zyr {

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

bool is_real_folder(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A link, a pipe or a dangling link is removed as well as a regular file; a folder never.
void remove_unless_folder(const std::string& path, std::string_view name) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) return;
    if (unlink(path.c_str()) != 0) debug("Could not remove({}): {}", name, get_sys_err_string());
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
    const std::string from = existing_spelling(source);
    struct stat status {};
    return lstat(from.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           linkat(AT_FDCWD, from.c_str(), folder, name.c_str(), 0) == 0;
}

bool same_inode(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Where the file system cannot rename without replacing, a file is given its new name as a second one.
bool rename_without_replacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    struct stat status {};
    if (lstat(from.c_str(), &status) != 0) return false;
    if (!S_ISDIR(status.st_mode)) return link(from.c_str(), to.c_str()) == 0 && unlink(from.c_str()) == 0;
    // A folder cannot have a second name; nothing but the player itself makes one of its own names meanwhile.
    if (lstat(to.c_str(), &status) == 0) {
        errno = EEXIST;
        return false;
    }
    return rename(from.c_str(), to.c_str()) == 0;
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
bool copy_replacing(std::string_view source, const std::string& destination,
                    const std::function<File(const struct stat& source)>& open_copy) {
    File from = open_file(source);
    if (!from) return false;
    struct stat opened {};
    struct stat named {};
    if (fstat(from.descriptor(), &opened) != 0) return false;
    if (stat(destination.c_str(), &named) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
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
    return fstat(copy.descriptor(), &status) == 0 &&
           fchmod(copy.descriptor(), status.st_mode & (source.st_mode | Owner) & 0777) == 0;
}

bool move_to_new_file(const OwnName& from, const OwnName& to) {
    File source = open_file(from);
    File destination = open_file(to, OpenMode::New);
    if (!source || !destination) return false;
    if (copy_whole(source, destination)) return unlink(from.path().c_str()) == 0;
    unlink(to.path().c_str());
    return false;
}

// Whether the name leads to the open file itself, and not through a link or to a file that has taken its place.
bool still_named(const File& file, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return fstat(file.descriptor(), &opened) == 0 && lstat(path.c_str(), &named) == 0 &&
           opened.st_ino == named.st_ino && opened.st_dev == named.st_dev;
}

// A file of ours has this name only. Another name of some other file, a link or a pipe is never written.
bool is_own_kind(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_nlink == 1;
}

// Removes from where a file is to be written what may not be written there, but never a folder.
void remove_unusable(const OwnName& name) {
    const std::string& path = name.path();
    struct stat status {};
    if (lstat(path.c_str(), &status) == 0 && !is_own_kind(status) && !S_ISDIR(status.st_mode)) unlink(path.c_str());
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
    struct stat status {};
    return lstat(name.path().c_str(), &status) == 0;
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
    if (!filename.empty()) remove_unless_folder(existing_spelling(filename), filename);
}

void safekill(const OwnName& filename) {
    if (!filename.path().empty()) remove_unless_folder(filename.path(), filename.path());
}

File open_replacement(std::string_view name) {
    slots::open_hook(name, true);  // Where the editor forbids writing, replacing is writing too.
    return open_temporary(replacement_name(name));
}

// A temporary file is only emptied, renamed or removed by a process that holds its lock and has seen that the name
// still leads to what it locked, so that nobody takes away a file that another is writing.
File open_temporary(const OwnName& temporary) {
    // A player that is removing an abandoned file holds it for a moment, which on a busy machine may last while this
    // one tries many times: so it waits a little before each new try, and gives up only after a second or more.
    constexpr int Attempts = 1000;
    constexpr std::chrono::milliseconds Pause(1);
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        remove_unusable(temporary);
        File file = open_file(temporary, OpenMode::ReadWrite);
        if (!file) {
            if (!remove_if_abandoned(temporary)) return {};  // One that another user left may only be read.
            continue;
        }
        struct stat status {};
        if (flock(file.descriptor(), LOCK_EX | LOCK_NB) == 0 && still_named(file, temporary.path()) &&
            fstat(file.descriptor(), &status) == 0 && is_own_kind(status)) {
            if (ftruncate(file.descriptor(), 0) != 0) return {};
            return file;
        }
        file.close();
        std::this_thread::sleep_for(Pause);
    }
    debug("Could not lock {}: another process is writing it", temporary.path());
    return {};
}

bool finish_replacement(File& replacement, std::string_view name) {
    if (replacement.sync() && rename_file(OwnName(replacement.name()), name)) {
        replacement.close();  // What it held is on the disk already.
        send_lump_modified_msg(name);
        return true;
    }
    debug("Could not write {}: {}; it is unchanged", name, get_sys_err_string());
    discard_replacement(replacement);
    return false;
}

void discard_replacement(File& replacement) {
    const std::string& temporary = replacement.name();
    if (still_named(replacement, temporary)) unlink(temporary.c_str());
    replacement.close();
}

bool replace_file(std::string_view name, std::string_view bytes) {
    File file = open_replacement(name);
    if (!file) {
        debug("Could not write {}: {}; it is unchanged", name, get_sys_err_string());
        return false;
    }
    file.write(bytes);
    return finish_replacement(file, name);
}

OwnName replacement_name(std::string_view name) {
    return OwnName(existing_spelling(name) + ".tmp");
}

bool remove_if_abandoned(const OwnName& filename) {
    const std::string& path = filename.path();
    const File file = open_file(filename);
    if (!file || flock(file.descriptor(), LOCK_EX | LOCK_NB) != 0 || !still_named(file, path)) return false;
    if (unlink(path.c_str()) != 0) debug("Could not remove({}): {}", path, get_sys_err_string());
    return true;
}

bool rename_file(const OwnName& from, std::string_view to) {
    return std::rename(from.path().c_str(), existing_spelling(to).c_str()) == 0;
}

bool rename_to_new(const OwnName& from, const OwnName& to) {
    if (rename_without_replacing(from.path(), to.path())) return true;
    return errno == EXDEV && move_to_new_file(from, to);
}

bool copyfile(std::string_view source, std::string_view destination) {
    return copy_replacing(source, existing_spelling(destination),
                          [&](const struct stat&) { return open_file(destination, OpenMode::Write); });
}

bool writeablecopyfile(std::string_view source, const OwnName& destination) {
    const auto open_copy = [&](const struct stat& from) {
        File copy = open_file(destination, OpenMode::Write);
        return copy && keep_as_private(copy, from) ? std::move(copy) : File();
    };
    if (copy_replacing(source, destination.path(), open_copy)) return true;
    debug("Could not copy({}, {}): {}", source, destination.path(), get_sys_err_string());
    return false;
}

bool link_file(std::string_view source, const OwnName& destination) {
    return link_regular_file(source, AT_FDCWD, destination.path());
}

bool same_file(std::string_view first, std::string_view second) {
    struct stat one {};
    struct stat other {};
    return lstat(existing_spelling(first).c_str(), &one) == 0 &&
           lstat(existing_spelling(second).c_str(), &other) == 0 && same_inode(one, other);
}

bool unshare_file(std::string_view name) {
    const std::string path = existing_spelling(name);
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink <= 1) return true;
    const OwnName own = replacement_name(path);
    safekill(own);
    if (writeablecopyfile(path, own) && rename_file(own, path)) return true;
    safekill(own);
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

OwnFolder::OwnFolder(const OwnName& folder)
    : descriptor_(open(rtrim(folder.path(), PathSeparators).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)),
      path_(folder.path()) {}

OwnFolder::~OwnFolder() {
    if (descriptor_ >= 0) close(descriptor_);
}

std::vector<std::string> OwnFolder::files() const {
    std::vector<std::string> names = open_folder_entries(descriptor_);
    std::erase_if(names, [&](const std::string& name) {
        struct stat status {};
        return fstatat(descriptor_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode);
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
    if (from && fstat(from.descriptor(), &source_status) == 0) to = open_file(*this, name, OpenMode::New);
    if (to && keep_as_private(to, source_status) && copy_whole(from, to)) return true;
    const int error = errno;
    debug("Could not copy({}, {}): {}", source, join_path(path_, name), get_windows_error(error));
    errno = error;
    return false;
}

bool OwnFolder::same_file(std::string_view name, std::string_view other) const {
    struct stat one {};
    struct stat another {};
    return is_entry_name(name) && fstatat(descriptor_, std::string(name).c_str(), &one, AT_SYMLINK_NOFOLLOW) == 0 &&
           lstat(existing_spelling(other).c_str(), &another) == 0 && same_inode(one, another);
}

void OwnFolder::remove(std::string_view name) const {
    if (!is_entry_name(name)) return;
    // Unlinking never follows a link, and refuses only a folder.
    if (unlinkat(descriptor_, std::string(name).c_str(), 0) == 0 || errno == ENOENT || errno == EISDIR) return;
    debug("Could not remove({}): {}", join_path(path_, name), get_sys_err_string());
}

bool OwnFolder::move_out(std::string_view name, std::string_view to) const {
    if (!is_entry_name(name)) {
        errno = EINVAL;
        return false;
    }
    return renameat(descriptor_, std::string(name).c_str(), AT_FDCWD, existing_spelling(to).c_str()) == 0;
}

bool OwnFolder::rename_to_new(const OwnName& to) {
    if (!zyr::rename_to_new(OwnName(path_), to)) return false;
    path_ = to.path();
    return true;
}

bool isdir(std::string_view path) {
    return has_type(folder_spelling(path), FileType::Folder);
}

bool isrealdir(std::string_view path) {
    return is_real_folder(folder_spelling(path));
}

bool isdir(const OwnName& path) {
    return is_real_folder(rtrim(path.path(), PathSeparators));
}

int makedir(std::string_view directory) {
    return make_folder(std::string(directory), [&] { return isdir(directory); });
}

int makedir(const OwnName& directory) {
    return make_folder(directory.path(), [&] { return isdir(directory); });
}

bool diriswriteable(std::string_view directory) {
    if (directory.empty()) return false;
    const std::string archinym = join_path(directory, "archinym.lmp");
    if (isfile(archinym) && !fileiswriteable(archinym)) return false;

    // A name that is taken is never touched: there is another one to try.
    constexpr int Attempts = 100;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const int number = floor_to_int(unseeded_random_fraction() * 100000);
        const OwnName probe(directory, fmt::format("__testwrite_{}.tmp", number));
        if (open_file(probe, OpenMode::New)) {
            safekill(probe);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

std::vector<std::string> findfiles(std::string_view directory, std::string_view namemask, FileType filetype,
                                   bool findhidden) {
    const std::string folder = folder_spelling(directory);
    const std::string pattern = mask_pattern(namemask);
    std::vector<std::string> names = folder_entries(folder);
    std::erase_if(names, [&](const std::string& name) {
        if (name.starts_with('.') && !findhidden) return true;
        return fnmatch(pattern.c_str(), anycase(name).c_str(), FNM_NOESCAPE) != 0 ||
               !has_type(join_path(folder, name), filetype);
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
