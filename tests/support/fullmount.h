// A folder in which nothing new can be made, as on a disk that has run out of inodes: a small file system in memory,
// mounted there for as long as this lives. Only root may mount one, and a container may forbid even that.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace zyr {

class FolderWithoutInodes {
public:
    // The folder is made where it is missing, and belongs to `owner`, private, once mounted.
    FolderWithoutInodes(const std::filesystem::path& folder, uid_t owner);
    FolderWithoutInodes(const FolderWithoutInodes&) = delete;
    ~FolderWithoutInodes();

    // Why there is none.
    const std::optional<std::string>& unavailable() const { return unavailable_; }

private:
    std::filesystem::path folder_;
    std::optional<std::string> unavailable_;
};

}  // namespace zyr
