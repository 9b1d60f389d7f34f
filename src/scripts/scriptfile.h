// Reading the file of one compiled script.
#pragma once

#include <optional>

#include "scripts/scriptcache.h"

namespace zyr {

// Looks in the temporary folder and then in the working folder. A failure is reported as a script error.
std::optional<ScriptData> read_script_file(int id);

}  // namespace zyr
