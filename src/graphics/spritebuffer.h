// The old sprite buffers: small 16-colour pictures, and their palettes, packed into arrays of words.
//
// A picture is its width, its height, then its pixels column by column, four to a word from bits 12-15 down.
// A palette is 16 bytes, two to a word, low byte first. Words beyond a buffer's end read as 0 and are not written.
#pragma once

#include <span>

#include "graphics/frame.h"
#include "graphics/palette.h"

namespace zyr {

FrameRef frame_new_from_buffer(std::span<const int> picture, int first_word);
Palette16 palette16_new_from_buffer(std::span<const int> palette, int first_byte);

void drawspritex(std::span<const int> picture, int first_word, std::span<const int> palette, int first_byte, int x,
                 int y, int page, int scale = 1, bool trans = true);

// Packs the low four bits of a rectangle of the page, whatever the clip.
void getsprite(std::span<int> picture, int first_word, int x, int y, int w, int h, int page);

}  // namespace zyr
