/*
 * Unpacks 16-colour pictures and palettes from arrays of words, and packs page pixels back into
 * them. Reading and packing both place pixels through `PackedPixel`, so the two agree on the
 * layout. Drawing builds a temporary frame and palette on each call.
 */
#include "graphics/spritebuffer.h"

#include "foundation/enumarray.h"
#include "graphics/pages.h"
#include "graphics/primitives.h"

namespace zyr {
namespace {

constexpr int SizeWords = 2;
constexpr int PixelsPerWord = 4;

int word_at(std::span<const int> buffer, std::int64_t index) {
    return has_index(buffer, index) ? buffer[index] : 0;
}

// Where a picture's pixel lies, counting column by column.
struct PackedPixel {
    std::int64_t word;
    int shift;

    // Pixel 5 lies in word `first_word` + 3, shifted by 8, since 5 / 4 and 5 % 4 are both 1.
    PackedPixel(int first_word, std::int64_t pixel)
        : word(first_word + SizeWords + pixel / PixelsPerWord),
          shift(12 - 4 * static_cast<int>(pixel % PixelsPerWord)) {}
};

}  // namespace

FrameRef frame_new_from_buffer(std::span<const int> picture, int first_word) {
    FrameRef frame = frame_new(word_at(picture, first_word), word_at(picture, first_word + 1));
    if (!frame) return {};
    for (int x = 0, pixel = 0; x < frame->w; ++x) {
        for (int y = 0; y < frame->h; ++y, ++pixel) {
            const PackedPixel place(first_word, pixel);
            frame->row(y)[x] = word_at(picture, place.word) >> place.shift & 0xF;
        }
    }
    return frame;
}

Palette16 palette16_new_from_buffer(std::span<const int> palette, int first_byte) {
    Palette16 result;
    for (int i = 0; i < Palette16Size; ++i) {
        const int byte = first_byte + i;
        // With `first_byte` 3, colour 0 is the high byte of word 1 and colour 1 the low byte of
        // word 2.
        result.col[i] = word_at(palette, byte >> 1) >> (byte & 1) * 8;
    }
    return result;
}

void drawspritex(std::span<const int> picture, int first_word, std::span<const int> palette, int first_byte, int x,
                 int y, int page, int scale, bool trans) {
    const FrameRef frame = frame_new_from_buffer(picture, first_word);
    const Palette16 colors = palette16_new_from_buffer(palette, first_byte);
    frame_draw(frame.get(), &colors, x, y, scale, trans, page);
}

void getsprite(std::span<int> picture, int first_word, int x, int y, int w, int h, int page) {
    if (!has_index(picture, first_word) || !has_index(picture, first_word + 1)) return;
    picture[first_word] = w;
    picture[first_word + 1] = h;
    std::int64_t pixel = 0;
    for (int column = 0; column < w; ++column) {
        for (int row = 0; row < h; ++row, ++pixel) {
            const PackedPixel place(first_word, pixel);
            // Word indices only grow, so no later pixel would fit either. The size and the pixels
            // packed so far stay.
            if (!has_index(picture, place.word)) return;
            // Pixels are OR-ed in, so old contents must go first. A 3 by 3 picture leaves the low
            // twelve bits of its third word 0.
            if (pixel % PixelsPerWord == 0) picture[place.word] = 0;
            picture[place.word] |= (readpixel(*vpages[page], x + column, y + row) & 0xF) << place.shift;
        }
    }
}

}  // namespace zyr
