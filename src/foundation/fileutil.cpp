/*
 * Works on files and folders by name, on top of the File class and the folder descriptors that the
 * location lookups give. Names from a game or a user go through given_location() and open_file(),
 * while an OwnName goes through own_location() and open_own_file(); the type of the parameter
 * decides which rules apply. The reason for a failure travels in errno, so it is put aside before
 * a failure is logged and restored afterwards. Both copying functions share copy_replacing(),
 * which compares source and destination before the destination is opened for writing.
 */
#include "foundation/fileutil.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/ownfiles/descriptors.h"
#include "foundation/ownfiles/entries.h"
#include "foundation/ownfiles/heldfolders.h"
#include "foundation/ownfiles/removal.h"
#include "foundation/ownfiles/replacement.h"
#include "foundation/ownfiles/temporarynames.h"
#include "foundation/paths.h"
#include "foundation/platform.h"
#include "foundation/util.h"

namespace zyr {

namespace {

// The name that the system knows a folder by, however it was spelt and ended.
std::string folder_spelling(std::string_view folder) {
    const std::string bare = rtrim(folder, PathSeparators);
    // A name made of separators alone trims to nothing, so the root has to be put back: "/" stays
    // "/", while "" stays "".
    if (bare.empty()) return is_absolute_path(folder) ? "/" : "";
    return existing_spelling(bare);
}

bool has_type(const std::string& path, FileType type) {
    // stat() follows links, so a link to a folder counts as a folder, and a dangling link as
    // neither type.
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return false;
    return type == FileType::Folder ? S_ISDIR(status.st_mode) : S_ISREG(status.st_mode);
}

// Returns 0 if the folder stands in the end, whoever made it, and 1 with the error of mkdir() in
// errno otherwise. Only the last component is made: a missing parent is a failure.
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

// Refuses to copy a file onto itself, which would empty it first. The copy is opened knowing what it copies.
bool copy_replacing(std::string_view source, const Location& destination,
                    const std::function<File(const struct stat& source)>& open_copy) {
    File from = open_file(source);
    if (!from) return false;
    struct stat opened {};
    struct stat named {};
    if (fstat(from.descriptor(), &opened) != 0) return false;
    // Compared by inode and through links, so a second name of the source or a link to it is
    // caught too. A destination that does not exist yet fails the lookup, and the copy goes ahead.
    if (destination && fstatat(destination.folder, destination.name.c_str(), &named, 0) == 0 &&
        same_inode(opened, named)) {
        errno = EINVAL;
        return false;
    }
    File to = open_copy(opened);
    return to && copy_whole(from, to);
}

// Stands in for a rename between file systems. The old file is removed only after the whole copy
// has succeeded, so a failed copy leaves it in place.
bool move_to_new_file(const OwnName& from, const OwnName& to) {
    File source = open_own_file(from);
    File destination = open_own_file(to, OpenMode::New);
    if (!source || !destination) return false;
    if (copy_whole(source, destination)) {
        remove_own_file(from);
        return true;
    }
    // Reached only when the open above made this file, since OpenMode::New fails on an existing
    // name; what goes is the partial copy.
    remove_own_file(to);
    return false;
}

// The fnmatch() pattern for a mask, in which only "*" and "?" are special.
std::string mask_pattern(std::string_view mask) {
    // To fnmatch() "*.*" would demand a dot, but as a mask it stands for every name, including one
    // such as "README".
    if (mask.empty() || mask == "*.*") return "*";
    std::string pattern = anycase(mask);
    // A bracket would open a character set, so it is put into a set of its own: "map[1]*" becomes
    // "map[[]1]*" and matches a literal "[1]".
    replacestr(pattern, "[", "[[]");
    return pattern;
}

// A file system that counts no inodes, as some do, never runs out of them.
bool is_out_of_inodes(std::string_view folder) {
    const std::string path = folder.empty() ? "." : std::string(folder);
    struct statvfs status {};
    return statvfs(path.c_str(), &status) == 0 && status.f_files > 0 && status.f_ffree == 0;
}

}  // namespace

bool isfile(std::string_view filename) {
    return !filename.empty() && fileisreadable(filename);
}

bool fileisreadable(std::string_view filename) {
    return static_cast<bool>(open_file(filename));
}

// The answer comes from really opening the file for writing. A missing file is created by this and
// stays behind empty; the bytes of an existing one are kept.
bool fileiswriteable(std::string_view filename) {
    return static_cast<bool>(open_file(filename, OpenMode::ReadWrite));
}

bool is_taken(const OwnName& name) {
    const std::optional<Location> place = own_location(name.path());
    struct stat status {};
    // The link itself is looked at, so even a dangling link takes the name.
    return place && fstatat(place->folder, place->name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

std::int64_t file_length(std::string_view filename) {
    // A file that cannot be opened gives a closed File, whose size is 0, so 0 does not tell a
    // missing file from an empty one.
    return open_file(filename).size();
}

void touchfile(std::string_view filename) {
    open_file(filename, OpenMode::ReadWrite);
}

void extendfile(File& file, std::int64_t length) {
    // Never shortens the file. It also keeps length - 1 from being negative below, since no size
    // is less than 0.
    if (file.size() >= length) return;
    const std::int64_t position = file.tell();
    // One byte at the last position is enough, as the system fills the gap with zeros: from 10
    // bytes to 100, the byte goes to position 99.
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

bool rename_file(const OwnName& from, std::string_view to) {
    return rename_over(from, given_location(to));
}

bool rename_to_new(const OwnName& from, const OwnName& to) {
    const std::optional<Location> old_place = own_location(from.path());
    const std::optional<Location> new_place = own_location(to.path());
    if (!old_place || !new_place) return false;
    if (rename_without_replacing(*old_place, *new_place)) return true;
    // Only EXDEV, a rename across file systems, leads to the copy. Any other error is final, among
    // them that the new name is taken.
    return errno == EXDEV && move_to_new_file(from, to);
}

bool limit_rights_to_source(const File& written, std::string_view source) {
    const Location place = given_location(source);
    struct stat status {};
    // With no source to look at there are no rights to take over, which counts as success.
    if (!place || fstatat(place.folder, place.name.c_str(), &status, 0) != 0) return true;
    return keep_as_private(written, status);
}

bool is_out_of_space(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

std::string no_space_message(std::string_view folder, int error) {
    const std::string_view named = folder.empty() ? "the current folder" : folder;
    // This limit concerns the one file and not the room in the folder, so it is told apart before
    // the inodes are looked at.
    if (error == EFBIG) return fmt::format("a file in {} would be larger than the file size limit allows", named);
    if (error == ENOSPC && is_out_of_inodes(folder)) {
        return fmt::format("no space left in {}: its file system has no free inodes for another file", named);
    }
    return fmt::format("no space left in {}", named);
}

std::string write_failure_message(std::string_view folder, int error) {
    if (is_out_of_space(error)) return no_space_message(folder, error);
    const std::string_view named = folder.empty() ? "the current folder" : folder;
    if (error == EACCES || error == EPERM) return fmt::format("no right to write in {}", named);
    return fmt::format("{} in {}", get_windows_error(error), named);
}

bool copyfile(std::string_view source, std::string_view destination) {
    const auto open_copy = [&](const struct stat& from) {
        File copy = open_file(destination, OpenMode::Write);
        // The rights are settled while the copy is still empty. If that fails, the closed File
        // makes copy_replacing() return false before any byte is copied.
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
    // Kept before debug(), which writes to a file itself and may change errno.
    const int error = errno;
    debug("Could not copy({}, {}): {}", source, destination.path(),
          is_out_of_space(error) ? no_space_message(trimfilename(destination.path())) : get_windows_error(error));
    errno = error;
    return false;
}

// Gives the name a file of its own if it shares one with other hard links: the bytes are read and
// the file is replaced whole, so the other names keep the old file. True also means that there was
// nothing to do, as for a missing file, a symbolic link or a link count of 1.
bool unshare_file(std::string_view name) {
    const std::string path = existing_spelling(name);
    const Location place = given_location(path);
    struct stat status {};
    if (!place || fstatat(place.folder, place.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode) || status.st_nlink <= 1) {
        return true;
    }
    const std::optional<std::string> bytes = read_file(path);
    return bytes && replace_whole(path, *bytes, false);
}

bool copyfiles(std::string_view source, std::string_view destination, bool copyhidden) {
    const std::string from = folder_spelling(source);
    bool all_copied = true;
    for (const std::string& name : findfiles(from, "", FileType::Plain, copyhidden)) {
        // One failure does not stop the rest; it only turns the final result to false.
        if (!writeablecopyfile(join_path(from, name), OwnName(destination, name))) all_copied = false;
    }
    return all_copied;
}

bool isdir(std::string_view path) {
    return has_type(folder_spelling(path), FileType::Folder);
}

int makedir(std::string_view directory) {
    // The test ignores case in the last component, so asking for "MAPS" where "maps" stands
    // returns 0 and makes no second folder.
    return make_folder(std::string(directory), [&] { return isdir(directory); });
}

bool diriswriteable(std::string_view directory) {
    if (directory.empty()) return false;
    const std::string archinym = existing_spelling(join_path(directory, "archinym.lmp"));
    // A read-only file can stand in a writable folder, so this one is asked about separately, with
    // the effective user's rights.
    if (isfile(archinym) && faccessat(AT_FDCWD, archinym.c_str(), W_OK, AT_EACCESS) != 0) return false;
    // A file without a name is tried, which leaves the folder as it was; where the file system cannot make one, a file
    // under a new name.
    const std::string folder = folder_spelling(directory);
    const Descriptor probe(open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (probe) return true;
    // These three errors can mean that a file without a name is not supported here. Any other,
    // such as EACCES or EROFS, is already the answer.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
    // The probe's name is removed only while it still leads to the probe: whatever took its place is left.
    const auto probe_named = [&](const std::string& name) {
        const OwnName named(folder, name);
        const File probe = open_own_file(named, OpenMode::New);
        if (!probe) return false;
        const std::optional<Location> place = own_location_in_folder(named.path());
        if (place && names_open_file(place->folder, place->name, probe.descriptor())) {
            unlinkat(place->folder, place->name.c_str(), 0);
        }
        // Making the file has proved the point, whether or not its name could be removed.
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
        // The name is matched first, which saves a system call for each entry that the mask
        // excludes. Links are followed, so a link to a file is listed as a file and a dangling one
        // is left out.
        return fnmatch(pattern.c_str(), anycase(name).c_str(), FNM_NOESCAPE) != 0 ||
               fstatat(opened.folder, name.c_str(), &status, 0) != 0 ||
               (filetype == FileType::Folder ? !S_ISDIR(status.st_mode) : !S_ISREG(status.st_mode));
    });
    // The folder is listed in no particular order. Names that differ only in case are ordered by
    // their bytes, so the result is fixed: "A.txt", "a.txt", "B.txt".
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return equal_ignoring_case(a, b) ? a < b : anycase(a) < anycase(b);
    });
    return names;
}

// To be called right after the failure, before another call changes errno.
std::string get_sys_err_string() {
    return get_windows_error(errno);
}

}  // namespace zyr
