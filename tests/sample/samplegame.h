// "The Moth and the Lantern": the small game that ./play opens when it is given no other, and that the end-to-end tests
// play. contents.h lists what is in it and where each part is made.
#pragma once

#include "gamekit/gamecontent.h"

namespace zyr {

GameContent sample_game();

}  // namespace zyr
