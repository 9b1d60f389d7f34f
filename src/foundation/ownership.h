// Whose a name is, where other users may put names beside the player's.
#pragma once

#include <string_view>

namespace zyr {

// Whether what stands under the name belongs to this user, and, for a link, what it leads to as well. False where
// nothing stands there, or where a link leads nowhere.
bool belongs_to_user(std::string_view path);

}  // namespace zyr
