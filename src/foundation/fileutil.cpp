#include "foundation/fileutil.h"

#include <fnmatch.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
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
void remove_unusable(const std::string& path) {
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

// A link, a pipe or a dangling link is removed as well as a regular file; a folder never.
void safekill(std::string_view filename) {
    if (filename.empty()) return;
    const std::string path = existing_spelling(filename);
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) return;
    if (unlink(path.c_str()) != 0) debug("Could not remove({}): {}", filename, get_sys_err_string());
}

File open_replacement(std::string_view name) {
    slots::open_hook(name, true);  // Where the editor forbids writing, replacing is writing too.
    return open_temporary(replacement_name(name));
}

// A temporary file is only emptied, renamed or removed by a process that holds its lock and has seen that the name
// still leads to what it locked, so that nobody takes away a file that another is writing.
File open_temporary(std::string_view temporary) {
    // A player that is removing an abandoned file holds it for a moment; the file is tried again meanwhile.
    constexpr int Attempts = 1000;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        remove_unusable(existing_spelling(temporary));
        File file = open_file(temporary, OpenMode::ReadWrite);
        if (!file) {
            if (!remove_if_abandoned(temporary)) return {};  // One that another user left may only be read.
            continue;
        }
        struct stat status {};
        if (flock(file.descriptor(), LOCK_EX | LOCK_NB) == 0 && still_named(file, existing_spelling(temporary)) &&
            fstat(file.descriptor(), &status) == 0 && is_own_kind(status)) {
            if (ftruncate(file.descriptor(), 0) != 0) return {};
            return file;
        }
        file.close();
        std::this_thread::yield();
    }
    debug("Could not lock {}: another process is writing it", temporary);
    return {};
}

bool finish_replacement(File& replacement, std::string_view name) {
    const std::string temporary = existing_spelling(replacement.name());
    if (replacement.sync() && rename_file(temporary, name)) {
        replacement.close();  // What it held is on the disk already.
        send_lump_modified_msg(name);
        return true;
    }
    debug("Could not write {}: {}; it is unchanged", name, get_sys_err_string());
    discard_replacement(replacement);
    return false;
}

void discard_replacement(File& replacement) {
    const std::string temporary = existing_spelling(replacement.name());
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

std::string replacement_name(std::string_view name) {
    return existing_spelling(name) + ".tmp";
}

bool remove_if_abandoned(std::string_view filename) {
    const std::string path = existing_spelling(filename);
    const File file = open_file(path);
    if (!file || flock(file.descriptor(), LOCK_EX | LOCK_NB) != 0 || !still_named(file, path)) return false;
    if (unlink(path.c_str()) != 0) debug("Could not remove({}): {}", filename, get_sys_err_string());
    return true;
}

bool rename_file(std::string_view from, std::string_view to) {
    return std::rename(existing_spelling(from).c_str(), existing_spelling(to).c_str()) == 0;
}

bool copyfile(std::string_view source, std::string_view destination) {
    return copy_file_replacing(source, destination);
}

bool writeablecopyfile(std::string_view source, std::string_view destination) {
    if (!copyfile(source, destination)) {
        debug("Could not copy({}, {}): {}", source, destination, get_sys_err_string());
        return false;
    }
    setwriteable(destination);
    return true;
}

bool link_file(std::string_view source, std::string_view destination) {
    const std::string from = existing_spelling(source);
    struct stat status {};
    return lstat(from.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           link(from.c_str(), std::string(destination).c_str()) == 0;
}

bool same_file(std::string_view first, std::string_view second) {
    struct stat one {};
    struct stat other {};
    return lstat(existing_spelling(first).c_str(), &one) == 0 &&
           lstat(existing_spelling(second).c_str(), &other) == 0 && one.st_dev == other.st_dev &&
           one.st_ino == other.st_ino;
}

bool unshare_file(std::string_view name) {
    const std::string path = existing_spelling(name);
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink <= 1) return true;
    const std::string own = replacement_name(path);
    safekill(own);
    if (writeablecopyfile(path, own) && rename_file(own, path)) return true;
    safekill(own);
    return false;
}

bool copyfiles(std::string_view source, std::string_view destination, bool copyhidden) {
    const std::string from = folder_spelling(source);
    bool all_copied = true;
    for (const std::string& name : findfiles(from, "", FileType::Plain, copyhidden)) {
        if (!writeablecopyfile(join_path(from, name), join_path(destination, name))) all_copied = false;
    }
    return all_copied;
}

bool isdir(std::string_view path) {
    return has_type(folder_spelling(path), FileType::Folder);
}

bool isrealdir(std::string_view path) {
    struct stat status {};
    return lstat(folder_spelling(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

int makedir(std::string_view directory) {
    constexpr mode_t Permissions = 0777;  // Less the user's umask.
    if (isdir(directory)) {
        debuginfo("makedir: {} already exists", directory);
        return 0;
    }
    if (mkdir(std::string(directory).c_str(), Permissions) == 0) return 0;

    const int error = errno;
    // Another process may just have made it; a plain file of that name will not do.
    if (error == EEXIST && isdir(directory)) return 0;
    debug("Could not mkdir({}): {}", directory, get_windows_error(error));
    return 1;
}

bool diriswriteable(std::string_view directory) {
    if (directory.empty()) return false;
    const std::string archinym = join_path(directory, "archinym.lmp");
    if (isfile(archinym) && !fileiswriteable(archinym)) return false;

    const int number = floor_to_int(unseeded_random_fraction() * 100000);
    const std::string probe = join_path(directory, fmt::format("__testwrite_{}.tmp", number));
    if (!fileiswriteable(probe)) return false;
    safekill(probe);
    return true;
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
