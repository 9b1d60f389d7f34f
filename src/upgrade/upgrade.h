// Brings the game in the working folder up to the current format, so that every reader can count on current lumps.
#pragma once

#include <span>

namespace zyr {

// The general data must be loaded, and is saved at the end. `font` holds the game's font, which a very old game gives
// up for the built-in one. A working folder that cannot be written, or any write that fails, is a fatal error.
void upgrade(std::span<int> font);

// The same for an unlumped game that is played in place, whose folder may be the only copy: see staging.h.
void upgrade_in_place(std::span<int> font);

}  // namespace zyr
