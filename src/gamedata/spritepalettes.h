// Which 16-colour palette goes with a sprite set, and the two held together.
#pragma once

#include <vector>

#include "graphics/frame.h"
#include "graphics/palette.h"

namespace zyr {

struct GraphicPair {
    FrameRef sprite;
    PaletteRef pal;  // A backdrop has none.
};

// A kind that has no lump is logged and leaves the pair empty.
void load_sprite_and_pal(GraphicPair& pair, SpriteKind kind, int record, int palette = DefaultPalette);
void unload_sprite_and_pal(GraphicPair& pair);

// From "defpal<kind>.bin": -1 when the kind has no such table, and 0 for a set that is not in it.
int getdefaultpal(SpriteKind kind, int set);

// A default palette for each set up to `highest_set`: the last that the game's records use with it, or else 0.
std::vector<int> guessdefaultpals(SpriteKind kind, int highest_set);

}  // namespace zyr
