// The plain and the outlined font, and drawing text with them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "graphics/frame.h"
#include "graphics/palette.h"

namespace zyr {

constexpr int GlyphCount = 256;
constexpr int GlyphSize = 8;  // Width, height and advance of every character of the plain font.

struct FontChar {
    int offset = 0;        // Of the glyph's w x h pixels in its layer's image.
    std::int8_t offx = 0;  // Of the glyph's box from the pen.
    std::int8_t offy = 0;
    std::int8_t w = 0;
    std::int8_t h = 0;
};

struct FontLayer {
    FrameRef spr;
    std::array<FontChar, GlyphCount> chdata{};
};

struct Font {
    std::array<std::shared_ptr<const FontLayer>, 2> sprite;  // The outline, and the glyphs over it. Either may be null.
    std::array<int, GlyphCount> w{};                         // How far each character moves the pen.
    int h = 0;
    XYPair offset;  // Added to the position of every string.
    int cols = 0;   // Pixel values 1 to this are ink; 0 is background.
};

// Text tags choose fonts by these numbers.
enum class FontId { Plain, Edged, Spare };
extern EnumArray<FontId, Font, 3> fonts;

extern int textfg;
extern int textbg;

// Builds the plain and the outlined font from four words for each character. A word holds two columns, the left one in
// its low byte; bit 0 of a column is its top pixel. Words that the data lacks count as blank.
void setfont(std::span<const int> words);

void font_loadold1bit(Font& font, std::span<const int> words);
void font_create_edged(Font& font, const Font* base_font);
void font_unload(Font& font);

// The colours of printstr() on a page. Background 0 is transparent.
void textcolor(int foreground, int background);

// With tags, "${K15}" changes the ink to colour 15 and "${F1}" the font to number 1; an argument of -1 changes back.
void printstr(Frame& dest, std::string_view text, int x, int y, const Font& font, const Palette16& palette,
              bool with_tags = false);
void printstr(std::string_view text, int x, int y, int page, bool with_tags = false);

// Outlined text. It also does textcolor(color, 0), and some screens rely on that.
void edgeprint(std::string_view text, int x, int y, int color, int page, bool with_tags = false);

}  // namespace zyr
