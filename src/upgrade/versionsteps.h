// The steps from each early version of the game format to the next.
#pragma once

#include <span>

namespace zyr {

// Takes the game through every step from its own version on. `font` gets the built-in font if a step imposes it.
void upgrade_format_version(std::span<int> font);

// Makes the built-in font the game's own, in `font` and in its lump.
void write_default_font(std::span<int> font);

}  // namespace zyr
