// Gets the chosen game ready to play, and lets go of it afterwards.
#pragma once

namespace zyr {

// Makes the working copy, upgrades it, and loads what lasts as long as the game is open.
void open_game();

// Frees the pictures and the map data that the game holds. It needs no game to be open.
void release_game();

// Closes the game. That ends the program too, unless the game was picked in the browser.
void reset_game_final_cleanup();

}  // namespace zyr
