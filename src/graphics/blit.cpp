#include "graphics/blit.h"

#include <array>
#include <cstring>

#include "graphics/palette.h"

namespace zyr {
namespace {

using Byte = std::uint8_t;

// Only the low four bits count, so that a 256-colour picture cannot read past the palette.
Byte recolor(const Palette16& palette, Byte pixel) {
    return palette.col[pixel % Palette16Size];
}

// Arithmetic in place of a branch, which the ragged outlines of sprites would make unpredictable.
Byte select(Byte opacity, Byte over, Byte under) {
    const Byte keep = opacity == 0 ? 0xFF : 0;
    return (under & keep) | (over & ~keep);
}

// Works on local copies, which cannot overlap, so that the compiler can do all the pixels in one vector operation.
template <std::size_t Count>
void overlay(Byte* dest, const Byte* source, const Byte* opacity) {
    std::array<Byte, Count> under;
    std::array<Byte, Count> over;
    std::array<Byte, Count> opaque;
    std::memcpy(under.data(), dest, Count);
    std::memcpy(over.data(), source, Count);
    std::memcpy(opaque.data(), opacity, Count);
    for (std::size_t i = 0; i < Count; ++i) under[i] = select(opaque[i], over[i], under[i]);
    std::memcpy(dest, under.data(), Count);
}

// The rows that one blit works through.
struct Rows {
    Byte* dest;
    const Byte* source;
    const Byte* opacity;
    std::ptrdiff_t dest_pitch;
    std::ptrdiff_t source_pitch;
    int count;

    template <typename DrawRow>
    void draw(DrawRow draw_row) const {
        for (std::ptrdiff_t y = 0; y < count; ++y) {
            draw_row(dest + y * dest_pitch, source + y * source_pitch, opacity + y * source_pitch);
        }
    }
};

// Takes each row in pieces 16, 4 and 1 pixels wide. A row of a tile is one of each of the first two.
void blit_transparent(const Rows rows, int width) {
    rows.draw([width](Byte* dest, const Byte* source, const Byte* opacity) {
        int x = 0;
        for (; x + 16 <= width; x += 16) overlay<16>(dest + x, source + x, opacity + x);
        for (; x + 4 <= width; x += 4) overlay<4>(dest + x, source + x, opacity + x);
        for (; x < width; ++x) overlay<1>(dest + x, source + x, opacity + x);
    });
}

void blit_opaque(const Rows rows, int width) {
    rows.draw([width](Byte* dest, const Byte* source, const Byte*) { std::memmove(dest, source, width); });
}

void blit_recolored_transparent(const Rows rows, int width, const Palette16 palette) {
    rows.draw([&](Byte* dest, const Byte* source, const Byte* opacity) {
        for (int x = 0; x < width; ++x) dest[x] = select(opacity[x], recolor(palette, source[x]), dest[x]);
    });
}

void blit_recolored_opaque(const Rows rows, int width, const Palette16 palette) {
    rows.draw([&](Byte* dest, const Byte* source, const Byte*) {
        for (int x = 0; x < width; ++x) dest[x] = recolor(palette, source[x]);
    });
}

}  // namespace

void blitzyr(const Frame& source, Frame& dest, const Palette16* palette, std::ptrdiff_t start_offset, RectType area,
             bool trans) {
    const Rows rows{.dest = dest.row(area.y) + area.x,
                    .source = source.image + start_offset,
                    .opacity = source.opacity_row(0) + start_offset,
                    .dest_pitch = dest.pitch,
                    .source_pitch = source.pitch,
                    .count = area.high};
    if (palette == nullptr) {
        trans ? blit_transparent(rows, area.wide) : blit_opaque(rows, area.wide);
    } else {
        trans ? blit_recolored_transparent(rows, area.wide, *palette)
              : blit_recolored_opaque(rows, area.wide, *palette);
    }
}

void blitzyrscaled(const Frame& source, Frame& dest, const Palette16* palette, XYPair origin, RectType area, bool trans,
                   int scale) {
    for (int y = area.y; y < area.y + area.high; ++y) {
        const auto source_y = static_cast<int>((std::int64_t{y} - origin.y) / scale);
        const Byte* pixels = source.row(source_y);
        const Byte* opacity = source.opacity_row(source_y);
        Byte* out = dest.row(y);
        for (int x = area.x; x < area.x + area.wide; ++x) {
            const std::int64_t source_x = (std::int64_t{x} - origin.x) / scale;
            if (trans && opacity[source_x] == 0) continue;
            out[x] = palette != nullptr ? recolor(*palette, pixels[source_x]) : pixels[source_x];
        }
    }
}

}  // namespace zyr
