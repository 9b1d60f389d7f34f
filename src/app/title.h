// The title screen.
#pragma once

namespace zyr {

// False when the player cancels, and so does not want to play.
bool titlescr();

void play_title_song();

}  // namespace zyr
