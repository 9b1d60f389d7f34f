// What the file browser says about the row under its cursor, and the songs and sounds that it plays from there.
#pragma once

#include "ui/browselisting.h"

namespace zyr {

// Sets `alert` for the cursor row and replaces any preview by that row's.
void browse_hover(BrowseMenuState& br);

// Stops what browse_hover may have started.
void stop_browse_preview(BrowseMenuState& br);

}  // namespace zyr
