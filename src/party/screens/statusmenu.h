// The status screen.
#pragma once

#include <string>
#include <string_view>

namespace zyr {

// Left and right show the other heroes; `slot` becomes the one last shown.
void status(int& slot);

// How the screen describes a hero's damage factor for an element; "" for the normal one.
std::string hero_elemental_resist_msg(std::string_view element, float factor);

}  // namespace zyr
