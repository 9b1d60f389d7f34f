#include "foundation/ownfiles/replacement.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "foundation/debuglog.h"
#include "foundation/fileutil.h"
#include "foundation/ownfiles/descriptors.h"
#include "foundation/ownfiles/entries.h"
#include "foundation/ownfiles/heldfolders.h"
#include "foundation/ownfiles/temporarynames.h"
#include "foundation/paths.h"

namespace zyr {

namespace {

// Gives the file without a name, which this process holds locked, a name in the folder where nothing stands. Through
// /proc where the process may not link a descriptor itself.
bool give_name(int folder, int file, const std::string& name) {
    const std::string proc = fmt::format("/proc/self/fd/{}", file);
    if (linkat(AT_FDCWD, proc.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    return errno == ENOENT && linkat(file, "", folder, name.c_str(), AT_EMPTY_PATH) == 0;
}

// A new file under a unique name beside `stem` in the folder, which is then in `name`. Nobody who sweeps ever finds it
// unlocked: where the file system can make a file without a name, that is locked and then named; else the file is
// locked as soon as it is made, and made again under another name where a sweep took it before that.
Descriptor new_locked_file(int folder, std::string_view stem, std::string& name) {
    const auto next_name = [&] { return unique_temporary_spelling(stem); };
    Descriptor unnamed(openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, NewFilePermissions));
    if (unnamed) {
        if (flock(unnamed.get(), LOCK_EX | LOCK_NB) != 0) return {};
        const auto link = [&](const std::string& candidate) {
            name = candidate;
            return give_name(folder, unnamed.get(), candidate);
        };
        if (make_under_new_name(next_name, link)) return unnamed;
        // Where it cannot be linked, a file is made under its name instead.
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return {};
    }
    Descriptor file;
    const auto make_locked = [&](const std::string& candidate) {
        file.reset(
            openat(folder, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, NewFilePermissions));
        if (!file) return false;
        name = candidate;
        if (flock(file.get(), LOCK_EX | LOCK_NB) == 0 && names_open_file(folder, name, file.get())) return true;
        unlinkat(folder, name.c_str(), 0);  // Only where it still leads to ours, which nobody else then holds.
        file.reset();
        errno = EEXIST;
        return false;
    };
    if (make_under_new_name(next_name, make_locked)) return file;
    return {};
}

// The replacement of open_replacement(), without asking the editor link first.
File open_private_replacement(std::string_view name) {
    File file = open_temporary(name);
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
    debug("Could not write {}: {}; it is unchanged", name, write_failure_message(trimfilename(name), error));
    discard_replacement(replacement);
    errno = error;
    return false;
}

}  // namespace

File open_replacement(std::string_view name) {
    slots::open_hook(name, true);  // Where the editor forbids writing, replacing is writing too.
    return open_private_replacement(name);
}

File open_temporary(std::string_view beside) {
    const std::optional<Location> place = own_location_in_folder(beside);
    if (!place) return {};
    std::string name;
    Descriptor file = new_locked_file(place->folder, place->name, name);
    if (!file) return {};
    const std::string path = std::string(beside.substr(0, beside.rfind('/') + 1)) + name;
    return File(path, OpenMode::ReadWrite, file.release(), false);
}

bool finish_replacement(File& replacement, std::string_view name, bool tell_editor) {
    return finish_replacement_at(replacement, name, given_location(name), tell_editor);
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
        debug("Could not write {}: {}; it is unchanged", name, write_failure_message(trimfilename(name), errno));
        return false;
    }
    file.write(bytes);
    return finish_replacement_at(file, name, given_location(name), tell_editor);
}

}  // namespace zyr
