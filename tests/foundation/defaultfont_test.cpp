/*
 * Checks the layout of the built-in font by cutting single glyphs of four words out of it.
 */
#include "foundation/defaultfont.h"

#include <gmock/gmock.h>

#include <set>
#include <vector>

namespace zyr {
namespace {

std::vector<int> glyph(int code) {
    std::vector<int> font(FontWords);
    getdefaultfont(font);
    return {font.begin() + code * 4, font.begin() + code * 4 + 4};
}

TEST(DefaultFont, GlyphsAreColumnsFromTheLeftWithTheTopPixelLowest) {
    EXPECT_THAT(glyph(0), testing::Each(0));
    // A word holds two columns, the left one in its low byte: a stem of bits 0 to 6, then a foot
    // in bit 6.
    EXPECT_THAT(glyph('L'), testing::ElementsAre(0x7F7F, 0x4040, 0x4040, 0x0040));
    EXPECT_THAT(glyph('_'), testing::Each(0x8080));
    EXPECT_TRUE(glyph('A')[1] & 0x0100) << "the apex is in the top row";
}

TEST(DefaultFont, EveryCodeHasAGlyphOfItsOwn) {
    std::set<std::vector<int>> seen;
    for (int code = 1; code < 256; ++code) EXPECT_TRUE(seen.insert(glyph(code)).second) << code;
}

}  // namespace
}  // namespace zyr
