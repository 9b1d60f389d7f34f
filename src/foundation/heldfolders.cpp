#include "foundation/heldfolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

#include "foundation/debuglog.h"
#include "foundation/fileutil.h"
#include "foundation/paths.h"
#include "foundation/util.h"

namespace zyr {

namespace {

struct HeldFolder {
    std::string path;
    int descriptor = -1;
};

// Never destroyed, so that a folder held until the program ends may still let go of it as statics are destroyed.
struct Registry {
    std::mutex mutex;
    std::vector<HeldFolder> folders;
};
Registry& registry() {
    static auto* const list = new Registry;
    return *list;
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

// The held folder that holds the path, the innermost one, and what lies below it.
std::optional<std::pair<int, std::string>> held_holder(const std::string& key) {
    Registry& list = registry();
    const std::lock_guard lock(list.mutex);
    const HeldFolder* best = nullptr;
    for (const HeldFolder& folder : list.folders) {
        const bool inside =
            key.size() > folder.path.size() + 1 && key.starts_with(folder.path) && key[folder.path.size()] == '/';
        if (inside && (!best || folder.path.size() >= best->path.size())) best = &folder;  // The latest of one path.
    }
    if (!best) return std::nullopt;
    return std::pair(best->descriptor, key.substr(best->path.size() + 1));
}

bool anything_held() {
    Registry& list = registry();
    const std::lock_guard lock(list.mutex);
    return !list.folders.empty();
}

}  // namespace

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
}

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
    Descriptor listed(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listed) return {};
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

bool remove_if_unlocked(int folder, const std::string& name, std::string_view shown) {
    struct stat named {};
    if (fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) return false;
    const Descriptor file(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file || flock(file.get(), LOCK_EX | LOCK_NB) != 0 || !names_open_file(folder, name, file.get())) return false;
    if (unlinkat(folder, name.c_str(), 0) == 0) return true;
    debug("Could not remove({}): {}", shown, get_sys_err_string());
    return false;
}

bool unlink_unless_folder(int folder, const std::string& name, std::string_view shown) {
    if (unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT) return true;
    if (errno == EISDIR) return false;
    const int error = errno;
    debug("Could not remove({}): {}", shown, std::strerror(error));
    errno = error;
    return false;
}

std::string temporary_spelling(std::string_view name) {
    return fmt::format("{}.tmp", name);
}

std::string unique_temporary_spelling(std::string_view name) {
    static std::atomic<unsigned> count = 0;
    return fmt::format("{}.{}-{}.tmp", name, getpid(), ++count);
}

bool is_unique_temporary_name(std::string_view name) {
    // NAME.<pid>-<count>.tmp
    if (!name.ends_with(".tmp")) return false;
    name.remove_suffix(4);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    const std::string_view number = name.substr(dot + 1);
    const std::size_t dash = number.find('-');
    const auto digits = [](std::string_view text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return dash != std::string_view::npos && digits(number.substr(0, dash)) && digits(number.substr(dash + 1));
}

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
    Location location = locate(path);
    if (!location || location.folder != AT_FDCWD) return location;
    const std::string bare = rtrim(path, "/");
    const std::size_t slash = bare.rfind('/');
    if (slash == std::string::npos) return location;
    const std::string holder = bare.substr(0, slash + 1);
    Descriptor folder(open(holder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return Location{.error = errno};
    location.name = bare.substr(slash + 1);
    location.opened = std::move(folder);
    location.folder = location.opened.get();
    return location;
}

bool is_in_held_folder(std::string_view path) {
    return anything_held() && held_holder(held_folders::key(path)).has_value();
}

namespace held_folders {

std::string key(std::string_view path) {
    std::string key = absolute_path(normalize_path(path));
    std::string tidy;
    tidy.reserve(key.size());
    for (std::size_t index = 0; index < key.size(); ++index) {
        if (key[index] == '/' && !tidy.empty() && tidy.back() == '/') continue;
        if (key.compare(index, 2, "./") == 0 && !tidy.empty() && tidy.back() == '/') {
            ++index;
            continue;
        }
        tidy += key[index];
    }
    while (tidy.size() > 1 && tidy.back() == '/') tidy.pop_back();
    if (tidy.ends_with("/.")) tidy.resize(tidy.size() - 2);
    return tidy;
}

void add(std::string_view path, int descriptor) {
    Registry& list = registry();
    const std::lock_guard lock(list.mutex);
    list.folders.push_back({key(path), descriptor});
}

void rename(int descriptor, std::string_view path) {
    Registry& list = registry();
    const std::lock_guard lock(list.mutex);
    const std::string name = key(path);
    for (HeldFolder& folder : list.folders) {
        if (folder.descriptor == descriptor) folder.path = name;
    }
}

void remove(int descriptor) {
    Registry& list = registry();
    const std::lock_guard lock(list.mutex);
    std::erase_if(list.folders, [&](const HeldFolder& folder) { return folder.descriptor == descriptor; });
}

int find(std::string_view path) {
    Registry& list = registry();
    const std::lock_guard lock(list.mutex);
    const std::string name = key(path);
    const auto found = std::find_if(list.folders.rbegin(), list.folders.rend(),
                                    [&](const HeldFolder& folder) { return folder.path == name; });
    return found == list.folders.rend() ? -1 : found->descriptor;
}

}  // namespace held_folders

}  // namespace zyr
