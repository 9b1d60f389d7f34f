// The global texts of a built game.
#pragma once

#include <map>
#include <string>

#include "gamedata/globaltext.h"

namespace zyr {

using GlobalTexts = std::map<TextSlot, std::string>;

TextSlot element_name_slot(int element);

// The ".stt" lump, which ends with the last of these texts so that the player uses its own after that. A lump cannot
// leave out an earlier slot, so those get the usual English texts.
std::string global_text_lump(const GlobalTexts& texts);

}  // namespace zyr
