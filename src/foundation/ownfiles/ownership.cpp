#include "foundation/ownfiles/ownership.h"

#include <acl/libacl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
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

// The owning ACL of an open file, freed at the end of its scope.
struct AccessList {
    acl_t list = nullptr;
    ~AccessList() {
        if (list) acl_free(list);
    }
};

bool grants_write(acl_entry_t entry) {
    acl_permset_t permissions = nullptr;
    return acl_get_permset(entry, &permissions) == 0 && acl_get_perm(permissions, ACL_WRITE) == 1;
}

// Whether a named user, a group other than the user's private one, or the owning group where it is not that one, may
// write in the folder through its access ACL, with the mask applied. Where the folder has no entries beyond its mode
// bits, or the file system keeps none, nothing: the mode bits tell it all. True where the entries cannot be read.
std::optional<bool> others_write_through_entries(int descriptor, const struct stat& folder) {
    if (acl_extended_fd(descriptor) == 0) return std::nullopt;
    const AccessList access{acl_get_fd(descriptor)};
    if (!access.list) return errno == ENOTSUP || errno == ENOSYS ? std::nullopt : std::optional(true);
    bool mask_grants = true;
    bool others = false;
    acl_entry_t entry = nullptr;
    for (int found = acl_get_entry(access.list, ACL_FIRST_ENTRY, &entry); found == 1;
         found = acl_get_entry(access.list, ACL_NEXT_ENTRY, &entry)) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (acl_get_tag_type(entry, &tag) != 0) return true;
        if (tag == ACL_MASK) {
            mask_grants = grants_write(entry);
        } else if (tag == ACL_USER || tag == ACL_GROUP || tag == ACL_GROUP_OBJ) {
            void* qualifier = tag == ACL_GROUP_OBJ ? nullptr : acl_get_qualifier(entry);
            if (tag != ACL_GROUP_OBJ && !qualifier) return true;
            const bool own = tag == ACL_USER    ? *static_cast<uid_t*>(qualifier) == geteuid()
                             : tag == ACL_GROUP ? is_private_group(*static_cast<gid_t*>(qualifier))
                                                : is_private_group(folder.st_gid);
            if (qualifier) acl_free(qualifier);
            others = others || (!own && grants_write(entry));
        }
    }
    return others && mask_grants;
}

}  // namespace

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

bool is_shared_folder(int descriptor) {
    struct stat folder {};
    if (fstat(descriptor, &folder) != 0) return true;
    constexpr uid_t Root = 0;
    if (folder.st_uid != geteuid() && folder.st_uid != Root) return true;
    if (folder.st_mode & S_ISVTX) return false;
    if (folder.st_mode & S_IWOTH) return true;
    const std::optional<bool> by_entries = others_write_through_entries(descriptor, folder);
    if (by_entries) return *by_entries;
    return (folder.st_mode & S_IWGRP) && !is_private_group(folder.st_gid);
}

}  // namespace zyr
