// Turns a built game that was written in the current format into the older one that it asks for.
#pragma once

#include "gamekit/gamecontent.h"

namespace zyr {

// Works on the game in the working folder: its version, fix bits, record sizes and doors.
void apply_old_format(const GameContent& content);

}  // namespace zyr
