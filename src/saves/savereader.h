// Reads a saved game's tree. Nothing in it stops the load: a missing value is 0, and a bad entry is skipped with a
// warning. The reader only sets, and relies on the reset that comes before it.
#pragma once

#include "foundation/reload.h"
#include "saves/savepreview.h"

namespace zyr {

void gamestate_from_reload(reload::Node* root);

// Sets those of the script globals `first` to `last` that the tree holds.
void gamestate_globals_from_reload(reload::Node* script, int first, int last);

SaveSlotPreview new_get_save_slot_preview(reload::Node* root);

}  // namespace zyr
