// The interface colours that go with each master palette ("uicolors.bin"), and the two built-in sets.
#pragma once

#include "graphics/uilook.h"

namespace zyr {

// The defaults serve when the game has no colours for that palette.
void loaduicolors(UiColors& colors, int palette);
void saveuicolors(const UiColors& colors, int palette);

// For the built-in master palette.
void defaultuicolors(UiColors& colors);

// What games had before they could choose.
void olddefaultuicolors(UiColors& colors);

}  // namespace zyr
