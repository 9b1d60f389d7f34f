// Draws one frame of map mode.
#pragma once

namespace zyr {

// The page that holds the title picture, and in play the backdrop that a script or a text box has put up.
constexpr int BackdropPage = 3;

// Draws on the draw page. It also runs the tile animations, the text box's reveal and the countdown of the map's name.
void displayall();

void showplotstrings();

// Loads the backdrop that is in force, if any: a text box's goes before a script's.
void correctbackdrop();

}  // namespace zyr
