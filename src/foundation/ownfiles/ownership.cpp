#include "foundation/ownfiles/ownership.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>

namespace zyr {

namespace {

// Whether another account than this user has the group as its own.
bool another_account_has_group(gid_t group, uid_t user) {
    setpwent();
    bool found = false;
    while (const passwd* account = getpwent()) {
        if (account->pw_gid == group && account->pw_uid != user) {
            found = true;
            break;
        }
    }
    endpwent();
    return found;
}

bool looks_up_as_private_group(gid_t group_id) {
    const uid_t user = geteuid();
    const passwd* account = getpwuid(user);
    if (!account) return false;
    const std::string user_name = account->pw_name;
    const group* entry = getgrgid(group_id);
    if (!entry || user_name != entry->gr_name) return false;
    for (char* const* member = entry->gr_mem; *member; ++member) {
        if (user_name != *member) return false;
    }
    return !another_account_has_group(group_id, user);
}

}  // namespace

bool belongs_to_user(std::string_view path) {
    const std::string name(path);
    struct stat named {};
    struct stat led_to {};
    return lstat(name.c_str(), &named) == 0 && named.st_uid == geteuid() && stat(name.c_str(), &led_to) == 0 &&
           led_to.st_uid == geteuid();
}

bool is_private_group(gid_t group) {
    // The accounts do not change while the player runs, and reading them costs a pass over the user database.
    static std::mutex mutex;
    static std::map<std::pair<uid_t, gid_t>, bool> known;
    const std::lock_guard lock(mutex);
    const auto key = std::pair(geteuid(), group);
    const auto found = known.find(key);
    if (found != known.end()) return found->second;
    return known[key] = looks_up_as_private_group(group);
}

bool is_shared_folder(const struct stat& folder) {
    constexpr uid_t Root = 0;
    if (folder.st_uid != geteuid() && folder.st_uid != Root) return true;
    if (folder.st_mode & S_ISVTX) return false;
    if (folder.st_mode & S_IWOTH) return true;
    return (folder.st_mode & S_IWGRP) && !is_private_group(folder.st_gid);
}

bool is_shared_folder(int descriptor) {
    struct stat status {};
    return fstat(descriptor, &status) != 0 || is_shared_folder(status);
}

bool is_shared_folder(std::string_view path) {
    struct stat status {};
    return stat(std::string(path).c_str(), &status) != 0 || is_shared_folder(status);
}

}  // namespace zyr
