#include "foundation/ownfiles/heldfolders.h"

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
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/ownfiles/descriptors.h"
#include "foundation/paths.h"
#include "foundation/util.h"

namespace zyr {

namespace {

struct HeldFolder {
    std::string path;
    int descriptor = -1;
    std::string name;       // The last part of the path.
    struct stat parent {};  // The folder that holds it, as the system found it when it was held or renamed.
};

HeldFolder held_folder_of(std::string path, int descriptor) {
    HeldFolder folder{.path = std::move(path), .descriptor = descriptor};
    folder.name = folder.path.substr(folder.path.rfind('/') + 1);
    if (fstatat(descriptor, "..", &folder.parent, 0) != 0) folder.parent = {};
    return folder;
}

// Whether the folder of this path, found by the system however it is spelt, is the one that holds the held folder.
bool is_parent_of(std::string_view path, const HeldFolder& folder) {
    struct stat status {};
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
        if (equal_ignoring_case(entry, name) && entry > match) match = entry;
    }
    return match.empty() ? name : match;
}

bool stands_in(int folder, const std::string& name) {
    struct stat status {};
    return fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

// The held folder of exactly this path, the latest holding of it: by its spelling, or else where the last part is a
// held folder's name and the rest leads to that folder's parent. Under the registry's lock.
const HeldFolder* held_at(const std::vector<HeldFolder>& folders, std::string_view key) {
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        if (folder->path == key) return &*folder;
    }
    const std::size_t slash = key.rfind('/');
    if (slash == std::string_view::npos) return nullptr;
    const std::string_view name = key.substr(slash + 1);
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
        const bool inside =
            key.size() > folder.path.size() + 1 && key.starts_with(folder.path) && key[folder.path.size()] == '/';
        if (inside && (!best || folder.path.size() >= best->path.size())) best = &folder;  // The latest of one path.
    }
    if (best) return std::pair(best->descriptor, key.substr(best->path.size() + 1));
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

Location locate(std::string_view path, Spelling spelling) {
    const auto outside = [&] {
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
        if (part == "..") {
            location.folder = -1;
            location.error = EINVAL;
            return location;
        }
        if (spelling == Spelling::AnyCase && !stands_in(location.folder, part)) {
            part = spelling_in(location.folder, part);
        }
        if (index + 1 == parts.size()) {
            location.name = std::move(part);
            return location;
        }
        Descriptor next(openat(location.folder, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next) {
            location.error = errno == ELOOP ? ENOTDIR : errno;
            location.folder = -1;
            return location;
        }
        location.opened = std::move(next);
        location.folder = location.opened.get();
    }
    location.name = ".";
    return location;
}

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
    Descriptor folder(open(bare.substr(0, slash + 1).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return refused(errno);
    location.name = name;
    location.opened = std::move(folder);
    location.folder = location.opened.get();
    return location;
}

Location locate_folder(std::string_view path) {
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
    errno = location.error;
    return std::nullopt;
}

std::optional<Location> own_location_in_folder(std::string_view name) {
    Location location = locate_in_folder(rtrim(name, "/"));
    if (location) return location;
    errno = location.error;
    return std::nullopt;
}

namespace held_folders {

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
        if (folder.descriptor == descriptor) folder = held_folder_of(name, descriptor);
    }
}

void remove(int descriptor) {
    SharedList<HeldFolder>& list = registry();
    const std::lock_guard lock(list.mutex);
    std::erase_if(list.entries, [&](const HeldFolder& folder) { return folder.descriptor == descriptor; });
}

int find(std::string_view path) {
    SharedList<HeldFolder>& list = registry();
    const std::lock_guard lock(list.mutex);
    const HeldFolder* found = held_at(list.entries, key(path));
    return found ? found->descriptor : -1;
}

}  // namespace held_folders

FolderHeldOpen::FolderHeldOpen(Descriptor folder, std::string_view path) : folder_(std::move(folder)) {
    if (folder_) held_folders::add(path, folder_.get());
}

FolderHeldOpen& FolderHeldOpen::operator=(FolderHeldOpen&& other) noexcept {
    if (this == &other) return *this;
    let_go();
    folder_ = std::move(other.folder_);
    return *this;
}

void FolderHeldOpen::let_go() {
    if (folder_) held_folders::remove(folder_.get());
    folder_.reset();
}

}  // namespace zyr
