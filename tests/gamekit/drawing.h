// Pictures for built games: drawn as text, and encoded as the lumps store them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/geometry.h"

namespace zyr {

// Lines of text that draw something, one character for each pixel or tile.
using Rows = std::vector<std::string>;

// The value that each character stands for.
using Legend = std::map<char, int>;

// The longest row's length, and the number of rows.
XYPair size_of(const Rows& rows);

// A character is looked up in the legend; failing that, a hexadecimal digit is its own value and '.' and ' ' are 0.
// Anything else is a mistake in the test, and throws.
int value_of(char symbol, const Legend& legend);

// A grid of bytes: the pixels of a picture, or the tiles of a map layer. Drawing outside it does nothing.
class Drawing {
public:
    Drawing() = default;
    explicit Drawing(XYPair size, int color = 0);
    explicit Drawing(const Rows& rows, const Legend& legend = {});

    friend bool operator==(const Drawing&, const Drawing&) = default;

    XYPair size() const { return size_; }
    // 0 outside the picture.
    int at(XYPair position) const;

    Drawing& set(XYPair position, int color);
    Drawing& fill(RectType area, int color);
    // Colour 0 of `other` is transparent.
    Drawing& draw(const Drawing& other, XYPair position);

    Drawing mirrored() const;
    // Stretched to that size, so that a few characters can draw a whole tile or backdrop.
    Drawing scaled_to(XYPair size) const;
    // Standing at the middle of the bottom edge of a picture of that size.
    Drawing standing_in(XYPair size) const;

private:
    bool contains(XYPair position) const;

    XYPair size_;
    std::vector<std::uint8_t> pixels_;
};

constexpr XYPair ScreenPixels{320, 200};
constexpr XYPair TilePixels{20, 20};

// A tileset's screen with these tiles from tile 0 on, each stretched to the size of a tile.
Drawing tile_sheet(const std::vector<Drawing>& tiles);

// One frame of a sprite set: column by column, two pixels of 16 colours to a byte.
std::string sprite_bytes(const Drawing& frame);
// A tileset or backdrop: four planes that each hold every fourth column.
std::string screen_bytes(const Drawing& screen);

}  // namespace zyr
