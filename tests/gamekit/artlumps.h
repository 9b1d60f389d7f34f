// The lumps of a built game that hold its pictures, colours and font.
#pragma once

#include "gamekit/gamecontent.h"

namespace zyr {

// Writes them into the game in the working folder, and counts them in the general data.
void write_art_lumps(const GameContent& content);

}  // namespace zyr
