// Watches the files that the program opens. While it is linked, the player plays from the editor's own working folder,
// and this is what keeps it from ever writing there.
#pragma once

#include <string_view>

#include "editorlink/channel.h"

namespace zyr {

// Whether a file is to be watched. It is asked before the file is opened or copied over.
using LumpFilter = bool (*)(std::string_view name, bool writable);

// From now on, a write to a watched file is logged as a bug unless `allow_writes`, and is reported on `updates` if that
// is given. A report that fails clears the hook.
void set_open_hook(LumpFilter filter, bool allow_writes, Channel* updates);
void clear_open_hook();

// The player's filter: the files of the working folder, less logs and temporary files. Asking to write one of them
// while linked is a fatal error.
bool inworkingdir(std::string_view name, bool writable);

// Logs the watched files that are open.
void dump_openfiles();

}  // namespace zyr
