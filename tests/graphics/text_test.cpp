/*
 * Prints with a made-up font of dots, so that a picture's rows show the place, colour and outline
 * of each character. The fixture sets that font and the colours, and the tests read back whole
 * pictures or just the row of dots.
 */
#include "graphics/text.h"

#include <gmock/gmock.h>

#include "graphics/pictures.h"
#include "graphics/primitives.h"
#include "graphics/uilook.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

class Text : public testing::Test {
protected:
    // Every character is a dot at its top left, but for the last, which has a hook there and a dot at its bottom right.
    Text() {
        std::vector<int> words(4 * GlyphCount);
        for (int code = 0; code < GlyphCount; ++code) words[4 * code] = 1;
        // A word holds two columns, the left one in its low byte, with the top pixel in the lowest
        // bit: 0x0103 sets rows 0 and 1 of column 0, and row 0 of column 1.
        words[4 * 255] = 0x0103;
        // Bit 15 alone: row 7 of column 7.
        words[4 * 255 + 3] = -0x8000;
        setfont(words);
        uilook[UiColor::Outline] = 14;
        textcolor(1, 0);
    }

    // The colour of each character's dot.
    static std::string dots(std::string_view text, bool with_tags = true) {
        const Canvas canvas(8 * GlyphSize, 1);
        printstr(text, 0, 0, canvas.page, with_tags);
        std::string colors = canvas.rows()[0];
        std::erase(colors, '.');
        return colors;
    }
};

TEST_F(Text, TagsChangeTheColourAndTakeNoRoom) {
    EXPECT_EQ(dots("a${K15}b${k-1}c"), "1F1");
    EXPECT_EQ(dots("${K15}", false), "111111");
    // Tags that are unknown, unclosed or without a number are printed as text.
    EXPECT_EQ(dots("${X5}"), "11111");
    EXPECT_EQ(dots("${K5"), "1111");
    EXPECT_EQ(dots("${K}"), "1111");
    // Invalid font numbers are swallowed and change nothing, while font 2 shows no dot for b.
    EXPECT_EQ(dots("a${F3}b${F-2}c"), "111");
    EXPECT_EQ(dots("a${F2}b${F-1}c"), "11");
}

TEST_F(Text, AFontTagAddsTheOutline) {
    const Canvas canvas(18, 3);
    printstr(canvas.frame(), "a${F1}b${F-1}c", 0, 1, fonts[FontId::Plain], {.col = {0, 1, 2}}, true);
    EXPECT_EQ(canvas.rows(), (Rows{"........2.........", "1......212......1.", "........2........."}));
}

TEST_F(Text, OutlinedTextSitsOnePixelInAndLeavesItsColoursBehind) {
    const Canvas canvas(12, 10);
    textcolor(1, 5);
    edgeprint("\xFF-", 0, 0, 7, canvas.page);
    EXPECT_EQ(canvas.rows(), (Rows{".EE......E..", "E77E....E7E.", "E7E......E..", ".E..........", "............",
                                   "............", "............", "........E...", ".......E7E..", "........E..."}));
    // Had the background 5 stayed, it would show here as well.
    EXPECT_EQ(dots("a"), "7");
}

TEST_F(Text, ABackgroundFillsEachCharactersBox) {
    const Canvas canvas(10, 2);
    textcolor(1, 5);
    printstr("a", 1, 0, canvas.page);
    EXPECT_EQ(canvas.rows(), (Rows{".15555555.", ".55555555."}));
}

TEST_F(Text, AnOutlineNeedsGlyphsAndKeepsThemAlive) {
    font_unload(fonts[FontId::Plain]);
    font_create_edged(fonts[FontId::Edged], &fonts[FontId::Plain]);
    font_create_edged(fonts[FontId::Edged], nullptr);
    EXPECT_EQ(log_text(), "createedgefont was passed a blank font!\ncreateedgefont wasn't passed a font!\n");
    // The unloaded font draws nothing for a, but the outlined one still has its dot for b.
    EXPECT_EQ(dots("a${F1}b"), "1");
}

}  // namespace
}  // namespace zyr
