// A colour, and a palette of the 256 that the screen can show at once.
#pragma once

#include <array>
#include <cstdint>

namespace zyr {

struct RGBColor {
    std::uint8_t b = 0;
    std::uint8_t g = 0;
    std::uint8_t r = 0;
    std::uint8_t a = 0;  // Never shown.

    friend constexpr bool operator==(RGBColor, RGBColor) = default;

    // Takes the low byte of each channel.
    static constexpr RGBColor rgb(int red, int green, int blue) {
        return {static_cast<std::uint8_t>(blue), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(red)};
    }

    // To and from the word 0xAARRGGBB.
    constexpr std::uint32_t col() const { return b | g << 8U | r << 16U | static_cast<std::uint32_t>(a) << 24U; }
    static constexpr RGBColor from_col(std::uint32_t col) {
        return {static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(col >> 8U),
                static_cast<std::uint8_t>(col >> 16U), static_cast<std::uint8_t>(col >> 24U)};
    }
};

constexpr int MasterPaletteSize = 256;
using MasterPalette = std::array<RGBColor, MasterPaletteSize>;

}  // namespace zyr
