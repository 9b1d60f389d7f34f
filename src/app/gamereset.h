// Forgetting the running game, and starting a new one or a saved one in its place.
#pragma once

#include <string>
#include <string_view>

#include "state/gamestate.h"

namespace zyr {

// Reads the general data, but keeps the word that says whether this run's joystick is calibrated.
void load_general_data(const std::string& file, std::string_view fatal_message);

// Leaves nothing of the game that was being played.
void resetgame();

// The part of resetgame() that needs none of the game's files, so that it also serves once they are gone: the text
// box, the menus, the scripts, the slices, the party, the walkers and the scripts' values are forgotten.
void forget_game();

// The money and the place with which a new game starts.
void initgamedefaults();

// These two are part of resetgame(). The first needs the game's slice tree.
void reset_game_state();
void reset_map_state(MapModeState& map);

// Both need a game that has just been reset.
void start_new_game();
void doloadgame(int slot);

}  // namespace zyr
