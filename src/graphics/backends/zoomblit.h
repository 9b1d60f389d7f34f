// Scales the game screen up for the window, optionally smoothing its diagonal edges.
#pragma once

#include <cstdint>
#include <span>

namespace zyr {

constexpr int MinZoom = 1;
constexpr int MaxZoom = 4;
constexpr int DefaultZoom = 2;

// The source has `h` rows of `w` pixels without gaps; `pitch` is the length of a destination row in pixels.
// Smoothing applies to zooms 2 and 3 only. A zoom outside MinZoom to MaxZoom draws nothing.
void smoothzoomblit_8_to_8bit(const std::uint8_t* source, std::uint8_t* dest, int w, int h, int pitch, int zoom,
                              bool smooth);
void smoothzoomblit_8_to_32bit(const std::uint8_t* source, std::uint32_t* dest, int w, int h, int pitch, int zoom,
                               bool smooth, std::span<const std::uint32_t, 256> pal);
void smoothzoomblit_32_to_32bit(const std::uint32_t* source, std::uint32_t* dest, int w, int h, int pitch, int zoom,
                                bool smooth);

}  // namespace zyr
