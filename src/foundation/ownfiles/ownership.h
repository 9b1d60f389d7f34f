// Which folders other users may write in, where they could put names beside the player's.
#pragma once

#include <sys/types.h>

namespace zyr {

// Whether another user controls what stands in the open folder: it belongs to another user than root, who as its
// owner may rename anything in it even where it is sticky; or it has no sticky bit, and others may write in it, by its
// mode bits or through an access ACL entry for another user or for a group other than the user's own private one, with
// the mask applied. True where it cannot be looked at. Nothing of the player's own is made, locked, renamed or swept in
// such a folder.
bool is_shared_folder(int descriptor);

// Whether the group is this user's own private one: named after the user, and with no other member, as Debian gives
// every user.
bool is_private_group(gid_t group);

}  // namespace zyr
