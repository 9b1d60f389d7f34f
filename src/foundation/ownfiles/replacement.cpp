#include "foundation/ownfiles/replacement.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/fileutil.h"
#include "foundation/ownfiles/descriptors.h"
#include "foundation/ownfiles/entries.h"
#include "foundation/ownfiles/heldfolders.h"
#include "foundation/ownfiles/ownership.h"
#include "foundation/ownfiles/removal.h"
#include "foundation/ownfiles/temporarynames.h"
#include "foundation/paths.h"
#include "foundation/platform.h"

namespace zyr {

namespace {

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

}  // namespace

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

}  // namespace zyr
