// One frame of map mode, from the keys to the pixels.
#pragma once

namespace zyr {

// False, with the frame not shown, when the party has died or the player or a script has ended the game.
bool play_frame();

}  // namespace zyr
