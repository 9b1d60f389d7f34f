// The life of an open game: from the title screen into play and back, until the player has had enough.
#pragma once

namespace zyr {

void play_game();

// The steps of play_game(), between which come the frames of map mode.
// The first shows the title and starts a new game or a saved one; it is false when the player wants neither.
bool begin_play();
// The second forgets the game that was played; it is false when there is no going back to the title.
bool end_play();

}  // namespace zyr
