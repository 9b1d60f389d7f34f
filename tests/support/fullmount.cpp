#include "support/fullmount.h"

#include <fmt/core.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zyr {

FolderWithoutInodes::FolderWithoutInodes(const std::filesystem::path& folder, uid_t owner) : folder_(folder) {
    std::filesystem::create_directories(folder);
    // The one inode is the folder's own.
    const std::string options = fmt::format("nr_inodes=1,size=64k,mode=0700,uid={0},gid={0}", owner);
    if (geteuid() != 0) {
        unavailable_ = "only root may mount a file system";
    } else if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        unavailable_ = fmt::format("this machine may not mount a file system: {}", std::strerror(errno));
    }
}

FolderWithoutInodes::~FolderWithoutInodes() {
    if (!unavailable_) umount2(folder_.c_str(), MNT_DETACH);
}

}  // namespace zyr
