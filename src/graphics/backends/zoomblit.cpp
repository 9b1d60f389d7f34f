/*
 * Enlarges an image by a whole factor, so that each source pixel becomes a square block, and then
 * optionally smooths the result in the destination. The three public functions differ only in
 * pixel types and conversion, and share zoom_blit. Palette lookup comes before smoothing, so the
 * 32-bit outputs are compared by colour, not by index.
 */
#include "graphics/backends/zoomblit.h"

#include <algorithm>
#include <cstddef>
#include <functional>

namespace zyr {
namespace {

// The zoom is a constant and the rows cannot overlap, so the compiler turns this into vector shuffles.
template <int Zoom, typename Source, typename Dest, typename Convert>
void widen_row(const Source* __restrict source, Dest* __restrict dest, std::ptrdiff_t width, Convert convert) {
    for (std::ptrdiff_t x = 0; x < width; ++x) {
        const Dest pixel = convert(source[x]);
        // At zoom 3, source pixel 2 fills destination pixels 6, 7 and 8.
        for (int copy = 0; copy < Zoom; ++copy) dest[x * Zoom + copy] = pixel;
    }
}

template <int Zoom, typename Source, typename Dest, typename Convert>
void enlarge(const Source* source, Dest* dest, int w, int h, std::ptrdiff_t pitch, Convert convert) {
    for (int y = 0; y < h; ++y, source += w) {
        Dest* row = dest + y * Zoom * pitch;
        widen_row<Zoom>(source, row, w, convert);
        // Each row is converted once and then copied down. At zoom 2, source row 5 lands in row 10
        // and is copied to row 11. `pitch` must be at least w * Zoom; any padding beyond that is
        // not written.
        for (int copy = 1; copy < Zoom; ++copy) std::copy_n(row, w * Zoom, row + copy * pitch);
    }
}

// A pixel that lies between two equal diagonal neighbours takes their colour; the rising diagonal wins.
template <typename Pixel>
void smooth_row(const Pixel* __restrict above, Pixel* __restrict row, const Pixel* __restrict below,
                std::ptrdiff_t width) {
    // The outermost columns lack diagonal neighbours and stay as they are.
    for (std::ptrdiff_t x = 1; x < width - 1; ++x) {
        const Pixel own = row[x];
        const Pixel above_left = above[x - 1];
        const Pixel above_right = above[x + 1];
        const Pixel falling = above_left == below[x + 1] ? above_left : own;
        // With 5 at above left and below right, the pixel becomes 5, unless the other two corners
        // match as well: if both are 7, it becomes 7.
        row[x] = above_right == below[x - 1] ? above_right : falling;
    }
}

// In place and from the top, so at zoom 3 a smoothed row feeds the next. Zoom 2 smooths the lower row of each block.
template <typename Pixel>
void smooth_image(Pixel* image, int width, int height, std::ptrdiff_t pitch, int zoom) {
    // At zoom 2 only odd rows change, so the rows they read are still unsmoothed.
    const int step = zoom == 2 ? 2 : 1;
    for (int y = 1; y < height - 1; y += step) {
        Pixel* row = image + y * pitch;
        smooth_row(row - pitch, row, row + pitch, width);
    }
}

template <typename Source, typename Dest, typename Convert>
void zoom_blit(const Source* source, Dest* dest, int w, int h, int pitch, int zoom, bool smooth, Convert convert) {
    // Turns the run-time zoom into the template constant that the inner loops need.
    switch (zoom) {
        case 1: enlarge<1>(source, dest, w, h, pitch, convert); break;
        case 2: enlarge<2>(source, dest, w, h, pitch, convert); break;
        case 3: enlarge<3>(source, dest, w, h, pitch, convert); break;
        case 4: enlarge<4>(source, dest, w, h, pitch, convert); break;
        default: return;
    }
    if (smooth && (zoom == 2 || zoom == 3)) smooth_image(dest, w * zoom, h * zoom, pitch, zoom);
}

}  // namespace

void smoothzoomblit_8_to_8bit(const std::uint8_t* source, std::uint8_t* dest, int w, int h, int pitch, int zoom,
                              bool smooth) {
    zoom_blit(source, dest, w, h, pitch, zoom, smooth, std::identity{});
}

void smoothzoomblit_8_to_32bit(const std::uint8_t* source, std::uint32_t* dest, int w, int h, int pitch, int zoom,
                               bool smooth, std::span<const std::uint32_t, 256> pal) {
    // An 8-bit index cannot exceed 255, so the 256 entries cover every pixel value.
    zoom_blit(source, dest, w, h, pitch, zoom, smooth, [pal](std::uint8_t index) { return pal[index]; });
}

void smoothzoomblit_32_to_32bit(const std::uint32_t* source, std::uint32_t* dest, int w, int h, int pitch, int zoom,
                                bool smooth) {
    zoom_blit(source, dest, w, h, pitch, zoom, smooth, std::identity{});
}

}  // namespace zyr
