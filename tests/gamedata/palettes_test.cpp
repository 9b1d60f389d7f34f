/*
 * Checks master palettes, interface colours and default sprite palettes against lumps built byte
 * by byte. The palette tests move one member palette between lump and memory, so what an earlier
 * load left in it matters to the next check. palettes.bin carries its own header, and the older
 * quest.mas is read when it is absent. Interface colours and default palettes are plain arrays of
 * words, looked up by palette or sprite set.
 */
#include "gamedata/palettes.h"

#include "gamedata/barelumps.h"
#include "gamedata/spritepalettes.h"
#include "gamedata/uicolors.h"

namespace zyr {
namespace {

class Palettes : public BareLumps {
protected:
    MasterPalette palette{};
};

TEST_F(Palettes, TheHeaderSaysWhereEachPaletteIs) {
    // The header gives the start, 6, and the size of one palette, 800, so palette 1 is at 806 and
    // palette 2 at 1606. Only 768 of the 800 bytes are colours, and saving pads the rest with
    // zeros. Alpha is not stored, so the 9 survives loading.
    make_file("palettes.bin", word_bytes({6, 800, 0}) + "abc" + zeros(797) + hex_bytes("01 02 03"));
    palette[0].a = 9;
    loadpalette(palette, 1);
    EXPECT_EQ(palette[0].col(), 0x09010203);
    savepalette(palette, 2);
    EXPECT_EQ(contents_of("palettes.bin").substr(1606), hex_bytes("01 02 03") + zeros(797));

    int number = -2;
    // The number is taken by reference and set to 0, the palette that is loaded instead.
    loadpalette(palette, number);
    EXPECT_THAT(ints(number, palette[0].r), ElementsAre(0, 'a'));
    EXPECT_EQ(take_log(), "loadpalette: invalid palnum -2\n");
}

TEST_F(Palettes, ANegativeOffsetReadsBlackAndWritesNothing) {
    const std::string lump = word_bytes({-2, 768}) + std::string(768, 'x');
    make_file("palettes.bin", lump);
    load_default_master_palette(palette);
    savepalette(palette, 0);
    loadpalette(palette, 0);
    EXPECT_EQ(palette, MasterPalette{});
    EXPECT_EQ(contents_of("palettes.bin"), lump);
}

TEST_F(Palettes, TheOldLumpHasSixBitChannels) {
    const auto exit_throws = throw_on_exit();
    EXPECT_THROW(loadpalette(palette, 0), ProgramExit);

    // Six-bit values become v * 4 + 3, except that 0 stays 0: 63 gives FF, 32 gives 83 and 1 gives
    // 07.
    const std::string lump = hex_bytes("FD 99 99 00 00 00 06") + word_bytes(sparse(768, {{0, 63}, {2, 32}, {767, 1}}));
    make_file("quest.mas", lump);
    loadpalette(palette, 5);
    EXPECT_THAT(ints(palette[0].col(), palette[255].col()), ElementsAre(0xFF0083, 0x000007));

    savepalette(palette, 0);
    EXPECT_EQ(contents_of("palettes.bin").substr(0, 7), hex_bytes("04 00 00 03 FF 00 83"));
    make_file("quest.mas");
    unconvertpalette();
    EXPECT_EQ(contents_of("quest.mas"), lump);
}

TEST_F(Palettes, BuiltInColours) {
    load_default_master_palette(palette);
    EXPECT_THAT(ints(palette[15].col(), palette[240].col(), palette[241].col()), ElementsAre(0xFA7D53, 0xFFFFFF, 0));
    UiColors colors;
    olddefaultuicolors(colors);
    EXPECT_THAT(ints(colors[17], colors[18], colors[19], colors[47], colors[48]), ElementsAre(240, 18, 28, 252, 0));
    defaultuicolors(colors);
    EXPECT_THAT(ints(colors[13], colors[18], colors[47], colors[48]), ElementsAre(240, 242, 160, 0));
}

TEST_F(Palettes, OnlyTheGamesOwnPalettesHaveInterfaceColours) {
    state::gen[Gen::MaxMasterPalette] = 1;
    make_file("uicolors.bin", word_bytes(numbered(189)));
    UiColors colors;
    loaduicolors(colors, 2);
    EXPECT_EQ(colors[UiColor::MenuItem], 144);
    loaduicolors(colors, 1);
    saveuicolors(colors, 0);
    saveuicolors(colors, 2);
    EXPECT_EQ(contents_of("uicolors.bin"), word_bytes(numbered(63, 63)) + word_bytes(numbered(126, 63)));
    EXPECT_EQ(take_log(), "SaveUIColors: attempt to save colors out of range 2\n");
}

TEST_F(Palettes, DefaultPalettesOfSpriteSets) {
    make_file("defpal4.bin", word_bytes(numbered(6, 20)));
    const auto walkabout = [](int set) { return getdefaultpal(SpriteKind::Walkabout, set); };
    // The lump covers sets 0 to 5 and other sets give 0. With no lump for the kind, as for heroes
    // here, the answer is -1.
    EXPECT_THAT(ints(walkabout(5), walkabout(10), walkabout(-1)), ElementsAre(25, 0, 0));
    EXPECT_EQ(getdefaultpal(SpriteKind::Hero, 0), -1);
}

TEST_F(Palettes, AGuessIsTheLastUseOfASet) {
    make_file("quest.dt0", word_bytes(sparse(429, {{17, 2}, {18, 4}, {19, 1}, {20, 5}})));
    // Set 1 has palette 5 in quest.dt0 and 6 here, and the later use wins. The second definition's
    // set 3 is past the last set asked for, so its palette is dropped.
    make_file("quest.n00", zeros(7) + word_bytes(sparse(32, {{0, 1}, {1, 6}, {16, 3}, {17, 7}})));
    make_file("quest.dt1", word_bytes(sparse(367, {{53, 0}, {54, 8}, {55, 2}})));
    EXPECT_THAT(guessdefaultpals(SpriteKind::Hero, 2), ElementsAre(0, 0, 4));
    EXPECT_THAT(guessdefaultpals(SpriteKind::Walkabout, 2), ElementsAre(0, 6, 0));
    EXPECT_THAT(guessdefaultpals(SpriteKind::LargeEnemy, 0), ElementsAre(8));
    EXPECT_THAT(guessdefaultpals(SpriteKind::SmallEnemy, 0), ElementsAre(0));
}

TEST_F(Palettes, APairIsLoadedByItsKind) {
    make_file("quest.mxs", zeros(64000));
    GraphicPair pair;
    load_sprite_and_pal(pair, SpriteKind::Backdrop, 0);
    EXPECT_TRUE(pair.sprite && !pair.pal);
    load_sprite_and_pal(pair, SpriteKind::PixelArray, 2, 3);
    EXPECT_FALSE(pair.sprite);
    EXPECT_EQ(take_log(), "load_sprite_and_pal: bad spritetype 10 (index 2 pal 3)\n");
}

}  // namespace
}  // namespace zyr
