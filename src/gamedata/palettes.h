// The game's master palettes ("palettes.bin", or the single one in the older ".mas") and the built-in one.
#pragma once

#include <span>

#include "graphics/rgbcolor.h"

namespace zyr {

// A negative number is logged and corrected to 0 in the caller's variable. A palette past the end of the file is
// black, and a game with neither file is a fatal error. Alpha is left as it was.
void loadpalette(MasterPalette& palette, int& number);
inline void loadpalette(MasterPalette& palette, const int& number) {
    int copy = number;
    loadpalette(palette, copy);
}

void savepalette(const MasterPalette& palette, int number);

// From the 768 six-bit words of a ".mas" lump.
void convertpalette(std::span<const int> old_words, MasterPalette& palette);

// Rewrites ".mas" from the game's master palette.
void unconvertpalette();

// The palette in use before a game is loaded, and on the error screen.
void load_default_master_palette(MasterPalette& palette);

}  // namespace zyr
