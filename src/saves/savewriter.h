// Writes the running game as a tree. NPCs, map changes, plot strings, timers and slices are not part of it.
#pragma once

#include "foundation/reload.h"

namespace zyr {

void gamestate_to_reload(reload::Node* root);

// Adds those of the script globals `first` to `last` that are not 0, after any that are there already.
void gamestate_globals_to_reload(reload::Node* script, int first, int last);

}  // namespace zyr
