// The pictures that a built game has until a test draws its own. Their colours are those of the built-in palette.
#pragma once

#include <array>
#include <vector>

#include "gamekit/drawing.h"
#include "graphics/spritesizes.h"

namespace zyr {

// The master palette's colours for the pixel values 0 to 15 of a sprite.
using SpriteColors = std::array<int, 16>;

// The tiles of the default tileset. Every later tile is a square in the colour of its own number, with a dark edge.
struct DefaultTile {
    static constexpr int Grass = 0;
    static constexpr int Wall = 1;
    static constexpr int Water = 2;
    static constexpr int Path = 3;
    static constexpr int Door = 4;
    static constexpr int Treetop = 5;
    static constexpr int Lava = 6;
};

Drawing default_tileset();
// Sky over a meadow.
Drawing default_backdrop();

// The frames of one set of a kind that has a sprite lump.
std::vector<Drawing> default_sprites(SpriteKind kind);

// These differ in the colour of clothes and creatures: blue, red, green, purple, and round again.
SpriteColors default_sprite_colors(int palette);

}  // namespace zyr
