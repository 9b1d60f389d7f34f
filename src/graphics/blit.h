// The inner loops of all sprite, tile and text drawing. They trust their caller to have clipped.
#pragma once

#include <cstddef>

#include "graphics/frame.h"

namespace zyr {

struct Palette16;

// Fills `area` of `dest` from the source pixels that begin `start_offset` bytes into its image.
void blitzyr(const Frame& source, Frame& dest, const Palette16* palette, std::ptrdiff_t start_offset, RectType area,
             bool trans);

// Fills `area` of `dest` from the enlarged source, whose top left corner lies at `origin`.
void blitzyrscaled(const Frame& source, Frame& dest, const Palette16* palette, XYPair origin, RectType area, bool trans,
                   int scale);

}  // namespace zyr
