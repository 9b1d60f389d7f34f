/*
 * Compares files by what the system reports of them rather than by path, and lists folders through
 * descriptors whose closing has one owner at a time.
 */
#include "foundation/ownfiles/descriptors.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace zyr {

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
}

// The new descriptor must not be the one already held, which would be closed and then kept.
void Descriptor::reset(int descriptor) {
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = descriptor;
}

bool same_inode(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

bool same_file_version(const struct stat& one, const struct stat& other) {
    return same_inode(one, other) && one.st_size == other.st_size && one.st_mtim.tv_sec == other.st_mtim.tv_sec &&
           one.st_mtim.tv_nsec == other.st_mtim.tv_nsec;
}

bool names_open_file(int folder, const std::string& name, int descriptor) {
    struct stat opened {};
    struct stat named {};
    return fstat(descriptor, &opened) == 0 && fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           same_inode(opened, named);
}

std::vector<std::string> list_open_folder(int folder) {
    // Opening "." anew gives a separate read position, which dup would share with the folder.
    Descriptor listed(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listed) return {};
    // If fdopendir fails, closedir is not called and `listed` still closes the descriptor.
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(fdopendir(listed.get()), closedir);
    if (!listing) return {};
    listed.release();  // The listing closes it.
    std::vector<std::string> names;
    while (const dirent* entry = readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    return names;
}

// A file with a second hard link has a count of 2 and is refused, since its bytes can be reached
// elsewhere.
bool is_own_kind(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_nlink == 1 && status.st_uid == geteuid();
}

}  // namespace zyr
