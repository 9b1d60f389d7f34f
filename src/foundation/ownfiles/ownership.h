// Whose a name is, where other users may put names beside the player's.
#pragma once

#include <sys/stat.h>

#include <string_view>

namespace zyr {

// Whether what stands under the name belongs to this user, and, for a link, what it leads to as well. False where
// nothing stands there, or where a link leads nowhere.
bool belongs_to_user(std::string_view path);

// Whether another user controls what stands in the folder: it may be written by others, or by a group other than the
// user's own private one, and has no sticky bit; or it belongs to another user than root, who as its owner may rename
// anything in it even where it is sticky. Nothing of the player's own is made, locked, renamed or swept in such a
// folder.
bool is_shared_folder(const struct stat& folder);
// The same for an open folder; true where it cannot be looked at.
bool is_shared_folder(int descriptor);
// The same for the folder that the path leads to; true where it cannot be looked at.
bool is_shared_folder(std::string_view path);

// Whether the group is this user's own private one: named after the user, and with no other member, as Debian gives
// every user.
bool is_private_group(gid_t group);

}  // namespace zyr
