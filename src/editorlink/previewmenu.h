// The menu on F5: what to do when the editor changes each kind of map data, and reloads by hand.
#pragma once

namespace zyr {

void live_preview_menu();

}  // namespace zyr
