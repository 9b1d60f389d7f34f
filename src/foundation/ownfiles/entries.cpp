/*
 * Links, renames and copies entries by folder descriptor and name, so a folder already located is
 * not looked up again by its path. Each routine reports success as a bool, and a step that fails
 * ends the work there, leaving what earlier steps did.
 */
#include "foundation/ownfiles/entries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iterator>

#include "foundation/file.h"

namespace zyr {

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
    // Only these errors lead to the fallback; any other, such as EEXIST for a taken name, is
    // final.
    if (errno != EINVAL && errno != ENOSYS) return false;
    struct stat status {};
    if (fstatat(from.folder, old_name, &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!S_ISDIR(status.st_mode)) {
        // linkat fails if the new name is taken, so nothing is replaced. If unlinkat then fails,
        // both names remain.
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
    for (std::int64_t left = from.size(); left > 0;) {
        const std::string block = from.read_string(std::min(left, BlockSize));
        // An empty block while bytes are still due counts as failure. A 150 KiB file takes blocks
        // of 64, 64 and 22 KiB.
        if (block.empty() || !to.write(block)) return false;
        left -= std::ssize(block);
    }
    return to.close();
}

bool keep_as_private(const File& copy, const struct stat& source) {
    struct stat status {};
    constexpr mode_t Owner = S_IRUSR | S_IWUSR;
    if (fstat(copy.descriptor(), &status) != 0) return false;
    // Bits are only taken away: a 0644 copy of a 0640 source becomes 0640, and one of a 0400
    // source becomes 0600.
    const mode_t narrowed = status.st_mode & (source.st_mode | Owner) & 0777;
    return narrowed == (status.st_mode & 0777) || fchmod(copy.descriptor(), narrowed) == 0;
}

bool rename_over(const OwnName& from, const Location& to) {
    const std::optional<Location> old_place = own_location(from.path());
    if (!old_place) return false;
    if (!to) {
        // Set again here because finding the old place may have changed errno since `to` was
        // located.
        errno = to.error;
        return false;
    }
    return renameat(old_place->folder, old_place->name.c_str(), to.folder, to.name.c_str()) == 0;
}

}  // namespace zyr
