// Running the instance stack: commands, calls between scripts, and the ends of scripts.
#pragma once

#include "scripts/scriptstate.h"

namespace zyr {

// Runs until the top script waits or none is left. There is no limit on the number of steps.
void scriptinterpreter();

// Attaches an instance to its script again if that was evicted. When it cannot, all scripts are killed.
bool reloadscript(ScriptInst& instance, bool update_statistics);

}  // namespace zyr
