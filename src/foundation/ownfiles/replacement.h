// Files replaced whole: each is written under a unique temporary name beside itself, locked from its making, and
// renamed over what it replaces.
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
// ... then synced, renamed over `name` and closed; or, on any failure, removed. Held locked until then. The editor
// link hears of it unless told not to.
bool finish_replacement(File& replacement, std::string_view name, bool tell_editor = true);
// ... or, for a file of the player's own, renamed over that exact name, and without telling the editor link.
bool finish_own_replacement(File& replacement, const OwnName& name);
// ... or removed and closed, when it is not wanted after all.
void discard_replacement(File& replacement);
// The empty file of open_replacement(), without telling the editor link and with the rights of a new file: under a
// unique temporary name beside `beside` (foundation/ownfiles/temporarynames.h), which its name() gives as a path.
// It is locked before anybody who sweeps can find it under that name, so nobody takes it for a dead player's.
File open_temporary(std::string_view beside);

// Replaces the file whole as replace_file() does; the editor link hears of it only if told to.
bool replace_whole(std::string_view name, std::string_view bytes, bool tell_editor);

}  // namespace zyr
