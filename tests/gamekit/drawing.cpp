/*
 * Holds the picture type behind the art and map layers, and the encoders that turn it into lump
 * bytes. Text becomes pixels through value_of, and the methods that change a picture go through
 * set, which ignores positions outside it, while at reads 0 there. The other operations lean on
 * these two for clipping and padding, so they need no bounds checks of their own.
 */
#include "gamekit/drawing.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace zyr {
namespace {

// Fills a new picture by asking color_at for each pixel, so mirrored and scaled_to can read their
// source while the result is being made.
template <typename ColorAt>
Drawing painted(XYPair size, ColorAt color_at) {
    Drawing picture(size);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) picture.set({x, y}, color_at(x, y));
    }
    return picture;
}

}  // namespace

XYPair size_of(const Rows& rows) {
    XYPair size{0, static_cast<int>(rows.size())};
    for (const std::string& row : rows) size.x = std::max(size.x, static_cast<int>(row.size()));
    return size;
}

int value_of(char symbol, const Legend& legend) {
    // Coming first lets a legend give '.' or a digit another value, as named_tiles does for '.'.
    if (const auto entry = legend.find(symbol); entry != legend.end()) return entry->second;
    if (symbol == '.' || symbol == ' ') return 0;
    const std::string text(1, symbol);
    if (std::isxdigit(static_cast<unsigned char>(symbol)) != 0) return std::stoi(text, nullptr, 16);
    throw std::invalid_argument("'" + text + "' is not in the legend");
}

Drawing::Drawing(XYPair size, int color)
    : size_(size), pixels_(static_cast<std::size_t>(size.x) * size.y, static_cast<std::uint8_t>(color)) {}

// Rows may differ in length: the longest sets the width and shorter ones are filled with 0 on the
// right.
Drawing::Drawing(const Rows& rows, const Legend& legend)
    : Drawing(painted(size_of(rows),
                      [&](int x, int y) { return x < std::ssize(rows[y]) ? value_of(rows[y][x], legend) : 0; })) {}

bool Drawing::contains(XYPair position) const {
    return position.x >= 0 && position.y >= 0 && position.x < size_.x && position.y < size_.y;
}

// Pixels are stored row by row.
int Drawing::at(XYPair position) const {
    return contains(position) ? pixels_[position.y * size_.x + position.x] : 0;
}

Drawing& Drawing::set(XYPair position, int color) {
    if (contains(position)) pixels_[position.y * size_.x + position.x] = static_cast<std::uint8_t>(color);
    return *this;
}

Drawing& Drawing::fill(RectType area, int color) {
    for (int y = 0; y < area.high; ++y) {
        for (int x = 0; x < area.wide; ++x) set({area.x + x, area.y + y}, color);
    }
    return *this;
}

Drawing& Drawing::draw(const Drawing& other, XYPair position) {
    for (int y = 0; y < other.size_.y; ++y) {
        for (int x = 0; x < other.size_.x; ++x) {
            if (const int color = other.at({x, y})) set(position + XYPair{x, y}, color);
        }
    }
    return *this;
}

Drawing Drawing::mirrored() const {
    return painted(size_, [&](int x, int y) { return at({size_.x - 1 - x, y}); });
}

Drawing Drawing::scaled_to(XYPair size) const {
    if (size == size_) return *this;
    // Takes the nearest source pixel, rounding down: from 10 to 20 columns, column 7 reads column
    // 3. Shrinking skips pixels.
    return painted(size, [&](int x, int y) { return at({x * size_.x / size.x, y * size_.y / size.y}); });
}

Drawing Drawing::standing_in(XYPair size) const {
    // A picture of 20 x 20 in one of 32 x 40 starts at (6, 20).
    return Drawing(size).draw(*this, {(size.x - size_.x) / 2, size.y - size_.y});
}

Drawing tile_sheet(const std::vector<Drawing>& tiles) {
    constexpr int TilesPerRow = ScreenPixels.x / TilePixels.x;
    Drawing sheet(ScreenPixels);
    for (int tile = 0; tile < std::ssize(tiles); ++tile) {
        // With 16 tiles to a row, tile 17 lands at (20, 20). Tiles from 160 on fall below the
        // screen and are dropped.
        const XYPair corner{tile % TilesPerRow * TilePixels.x, tile / TilesPerRow * TilePixels.y};
        sheet.draw(tiles[tile].scaled_to(TilePixels), corner);
    }
    return sheet;
}

std::string sprite_bytes(const Drawing& frame) {
    std::string bytes;
    for (int x = 0; x < frame.size().x; ++x) {
        for (int y = 0; y < frame.size().y; y += 2) {
            // The upper pixel takes the high four bits: 3 above 10 gives 0x3A. With an odd height
            // the last low half is 0.
            bytes += static_cast<char>(frame.at({x, y}) << 4 | (frame.at({x, y + 1}) & 0xF));
        }
    }
    return bytes;
}

// Yields 4 x 200 x 80 = 64000 bytes whatever the drawing's size, cutting or padding it, so a
// picture of another size must be scaled beforehand.
std::string screen_bytes(const Drawing& screen) {
    constexpr int Planes = 4;
    std::string bytes;
    for (int plane = 0; plane < Planes; ++plane) {
        for (int y = 0; y < ScreenPixels.y; ++y) {
            for (int x = plane; x < ScreenPixels.x; x += Planes) bytes += static_cast<char>(screen.at({x, y}));
        }
    }
    return bytes;
}

}  // namespace zyr
