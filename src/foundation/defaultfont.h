// The built-in 8x8 font, shown before a game's own is loaded and given to games too old to have one.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace zyr {

inline constexpr int FontWords = 1024;

// Four words for each of the 256 characters. A word holds two columns, the left one in its low byte, and bit 0 of a
// column is its top pixel.
extern const std::array<std::uint16_t, FontWords> font_data;

// Copies the font to the start of `font`.
void getdefaultfont(std::span<int> font);

// Takes a character from the machine's own font, where there is one. This platform has none, so `font` stays as it is.
inline void romfontchar(std::span<int> /*font*/, int /*character*/) {}

}  // namespace zyr
