// What each of the waiting commands waits for.
#pragma once

#include <optional>

#include "scripts/scriptstate.h"

namespace zyr {

// One check of a waiting instance. Once the wait is over it gives the command's value.
std::optional<int> check_wait(ScriptInst& instance);

}  // namespace zyr
