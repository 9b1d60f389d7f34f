/*
 * Follows screen fades step by step and checks how 16-colour palettes are read, shared and cached.
 * The palette tests write small files, change or delete them, and then load again: whether old or
 * new colours come back tells whether the cache or the file answered. The cache is global, so the
 * fixture empties it after each test.
 */
#include "graphics/palette.h"

#include <gmock/gmock.h>

#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "support/testfiles.h"
#include "support/testscreen.h"

namespace zyr {
namespace {

TEST(Fades, ShowThePendingPaletteThenMoveEightAStepAndEndOnTarget) {
    TestScreen screen;
    std::vector<std::uint32_t> shown;
    screen.on_show([&](const Picture& picture) { shown.push_back(picture.palette[200]); });
    setpal({});
    fadeout(255, 100, 0);
    // One picture shows the pending palette, then red needs 32 steps of at most 8 to climb from 0
    // to 255. After 31 steps it stands at 248, or F8, while green stopped at 100, or 64, in step
    // 13.
    ASSERT_EQ(shown.size(), 1 + 32);
    EXPECT_EQ(shown[0], 0x000000);
    EXPECT_EQ(shown[1], 0x080800);
    EXPECT_EQ(shown[31], 0xF86400);
    EXPECT_EQ(shown[32], 0xFF6400);
    EXPECT_FALSE(fadestate);

    master[200] = RGBColor::rgb(1, 2, 250);
    fadein();
    EXPECT_EQ(shown.back(), 0x0102FA);
    EXPECT_TRUE(fadestate);
}

class Palettes : public testing::Test {
protected:
    Palettes() { game = "./quest"; }
    ~Palettes() override { palette16_empty_cache(); }

    // Every entry of palette n is `first_color` + n.
    static void write_palettes(int count, int first_color = 0) {
        std::string bytes;
        append_le<std::int16_t>(bytes, 4444);
        append_le<std::int16_t>(bytes, count - 1);
        bytes.resize(16);
        for (int n = 0; n < count; ++n) bytes.append(16, static_cast<char>(first_color + n));
        write_file("quest.pal", bytes);
    }
};

TEST_F(Palettes, BothFileLayoutsAreRead) {
    write_palettes(6);
    EXPECT_EQ(palette16_load(5)->col[15], 5);
    EXPECT_FALSE(palette16_load(6));
    EXPECT_EQ(log_text(), "failed to load palette 6\n");

    // Without the marker, seven bytes are skipped instead of 16. Palette 1 then has only two bytes
    // left in the file, and the rest of its colours are 0.
    write_file("old.pal", "header:0123456789abcdefGH");
    EXPECT_EQ(palette16_load("old.pal", 0)->col[0], '0');
    EXPECT_THAT(std::span(palette16_load("old.pal", 1)->col).first(3), testing::ElementsAre('G', 'H', 0));
    EXPECT_FALSE(palette16_load("missing.pal", 0));
}

TEST_F(Palettes, ASpriteSetMayHaveADefault) {
    write_palettes(6);
    const auto saved = std::exchange(slots::getdefaultpal, [](SpriteKind kind, int sprite) {
        return kind == SpriteKind::Walkabout ? sprite + 1 : -1;
    });
    EXPECT_EQ(palette16_load(DefaultPalette, SpriteKind::Walkabout, 2)->col[0], 3);
    // A default of -1 means there is none, which gives no palette and, unlike a bad number, no log
    // entry.
    EXPECT_FALSE(palette16_load(DefaultPalette, SpriteKind::Weapon, 2));
    EXPECT_EQ(log_text(), "");
    slots::getdefaultpal = saved;
}

TEST_F(Palettes, AreSharedAndOutliveTheirHolders) {
    write_palettes(6);
    EXPECT_EQ(palette16_load(3).get(), palette16_load(3).get());
    // The key holds the bare file name, although game is "./quest". Nobody holds the palette any
    // more, yet it stays cached and outlives its file.
    EXPECT_EQ(palette16_find_cache("quest.pal#3")->refcount, 0);
    safekill("quest.pal");
    EXPECT_EQ(palette16_load(3)->col[0], 3);
}

TEST_F(Palettes, AFullCacheDropsOnlyWhatNobodyHolds) {
    write_palettes(200);
    std::vector<PaletteRef> held;
    for (int n = 0; n <= 50; ++n) held.push_back(palette16_load(n));
    held[10].reset();
    held[20].reset();
    held.push_back(palette16_load(51));
    EXPECT_NE(palette16_find_cache("quest.pal#10"), nullptr);
    // Numbers 10 and 20 were both free to go, but one new palette drops only one of them.
    EXPECT_EQ(palette16_find_cache("quest.pal#20"), nullptr);

    for (int n = 52; n < 200; ++n) held.push_back(palette16_load(n));
    // Number n sits at index n, because 0 to 51 were pushed in order before the loop. All of these
    // are held, so the cache had to grow rather than drop any.
    for (int n = 21; n < 200; ++n) EXPECT_EQ(palette16_load(n).get(), held[n].get());
}

TEST_F(Palettes, AHeldPaletteSurvivesEmptyingButIsNotServedAgain) {
    write_palettes(1, 10);
    const PaletteRef held = palette16_load(0);
    palette16_empty_cache();
    write_palettes(1, 20);
    EXPECT_EQ(palette16_load(0)->col[0], 20);
    EXPECT_EQ(held->col[0], 10);
}

TEST_F(Palettes, AnUpdateReachesEveryHolderAndAFailedOneChangesNothing) {
    write_palettes(1, 10);
    const PaletteRef held = palette16_load(0);
    write_palettes(1, 20);
    palette16_update_cache(game + ".pal", 0);
    EXPECT_EQ(held->col[0], 20);

    safekill("quest.pal");
    palette16_update_cache(game + ".pal", 0);
    // The failed update must neither drop the entry nor blank it, since the file to reload it from
    // is gone.
    EXPECT_EQ(palette16_load(0).get(), held.get());
    EXPECT_EQ(held->col[0], 20);
}

}  // namespace
}  // namespace zyr
