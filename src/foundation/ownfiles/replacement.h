// Files replaced whole: each is written under a temporary name beside itself, locked from its making, and renamed over
// what it replaces; and the sweeping of replacements that a player who died left.
#pragma once

#include <string_view>

#include "foundation/file.h"

namespace zyr {

// A file that is replaced whole is written beside itself and renamed over: a crash leaves the old bytes or the new,
// and a link in its place is replaced, never written through. The replacement gets no wider rights than the file that
// it replaces, or than what a link there led to. The editor link sees it as a write to `name`. A failure is logged and
// leaves the file as it was.
bool replace_file(std::string_view name, std::string_view bytes);
// The same in steps: an empty file beside `name`, locked while this process has it open ...
File open_replacement(std::string_view name);
// ... then synced, renamed over `name` and closed; or, on any failure, removed. Held locked until then.
bool finish_replacement(File& replacement, std::string_view name);
// ... or, for a file of the player's own, renamed over that exact name, and without telling the editor link.
bool finish_own_replacement(File& replacement, const OwnName& name);
// ... or removed and closed, when it is not wanted after all.
void discard_replacement(File& replacement);
// "NAME.tmp" beside the file that `name` stands for, where its replacement is written.
OwnName replacement_name(std::string_view name);
// The empty file of open_replacement(), at a name of the caller's and without telling the editor link. It is locked
// before it has the name, so nobody who sweeps abandoned ones ever finds it unlocked. One that a player who died left
// there is removed by whoever holds its lock; one that another process holds is not touched, and this fails.
File open_temporary(const OwnName& temporary);
// Deletes a replacement left by a process that died before it finished, but not one that is still being written.
bool remove_if_abandoned(const OwnName& filename);

// Replaces the file whole as replace_file() does; the editor link hears of it only if told to.
bool replace_whole(std::string_view name, std::string_view bytes, bool tell_editor);

}  // namespace zyr
