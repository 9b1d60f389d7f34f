/*
 * Writes small lumps into the current folder, loads them through the sprite cache, and checks the
 * pixels, the log and the cost of the idle sprites. A sprite is idle once the cache holds its only
 * reference, and the idle ones may cost 256 together. The cache outlives a single test, so the
 * fixture destroys it when the test's own references are gone.
 */
#include "graphics/spritecache.h"

#include <gmock/gmock.h>

#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "graphics/pictures.h"
#include "graphics/primitives.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

using testing::HasSubstr;

class Sprites : public testing::Test {
protected:
    Sprites() { game = "./quest"; }
    ~Sprites() override { sprite_destroy_cache(); }

    // Six records of 8 frames, each 200 bytes or 400 pixels. The high half of a byte comes first,
    // so 0x20 gives a 2 and then a 0.
    static void write_walkabouts(char pixel_pair) { write_file("quest.pt4", std::string(6 * 8 * 200, pixel_pair)); }

    // Each pixel of the tileset's screen is the number of its tile plus `offset`.
    static void write_tileset(int offset = 0) {
        std::string bytes;
        for (int plane = 0; plane < 4; ++plane) {
            for (int y = 0; y < 200; ++y) {
                // Byte i of a row in a plane is the pixel at x = 4 * i + plane.
                for (int x = plane; x < 320; x += 4) bytes += static_cast<char>(y / 20 * 16 + x / 20 + offset);
            }
        }
        write_file("quest.til", bytes);
    }

    // A sprite costs its bytes / 4096 plus 1, hence the height of cost - 1. The reference made
    // here dies with the statement, which leaves the sprite idle.
    static void add_idle(unsigned key, int cost) { sprite_add_cache(key, frame_new(4096, cost - 1).get()); }

    // Finds out by fetching, which puts the sprite back in another place.
    static bool is_cached(unsigned key) { return static_cast<bool>(sprite_fetch_from_cache(key)); }
};

TEST_F(Sprites, AreStoredByColumnAndEndInTransparency) {
    write_file("sets", "--------\x3A\x12\x45\x67\x89");
    // A record is 2 frames * 2 * 4 pixels / 2 = 8 bytes, so record 1 starts after the dashes.
    // Columns run downwards: 3A 12 fills the first with 3, A, 1, 2.
    const FrameRef set = frame_load("sets", 1, 2, 2, 4);
    EXPECT_EQ(rows_of(*set.element(0)), (Rows{"34", "A5", "16", "27"}));
    EXPECT_EQ(rows_of(*set.element(1)), (Rows{"8.", "9.", "..", ".."}));
    // 8 * 2^29 is 2^32, which in 32 bits would wrap to 0 and show the dashes.
    EXPECT_EQ(rows_of(*frame_load("sets", 1 << 29, 2, 2, 4)), (Rows{"..", "..", "..", ".."}));
}

TEST_F(Sprites, ScreensAreStoredInFourPlanes) {
    std::string bytes(2 * 64000, '\0');
    // Second screen, plane 3, row 7, byte 2, which is x = 2 * 4 + 3 = 11.
    bytes[64000 + 3 * 16000 + 7 * 80 + 2] = 9;
    write_file("quest.mxs", bytes);
    EXPECT_EQ(readpixel(*loadmxs("quest.mxs", 1), 4 * 2 + 3, 7), 9);

    const FrameRef wide = frame_new(330, 200);
    EXPECT_TRUE(loadmxs("quest.mxs", 1, *wide));
    EXPECT_FALSE(loadmxs("quest.mxs", 2, *wide));
    EXPECT_EQ(readpixel(*wide, 11, 7), 9);
    EXPECT_EQ(log_text(), "loadpage: wanted page 2; quest.mxs is only 128000 bytes\n");

    EXPECT_FALSE(loadmxs("quest.mxs", 67109));  // Its offset would wrap round to the start in 32 bits.
    EXPECT_FALSE(loadmxs("quest.mxs", 0, *frame_new(320, 199)));
}

TEST_F(Sprites, ATilesetIsAStripOfTiles) {
    write_tileset();
    const FrameRef strip = tileset_load(0);
    ASSERT_EQ(strip->size(), (XYPair{20, 3200}));
    for (int y = 0; y < 3200; ++y) ASSERT_THAT(std::span(strip->row(y), 20), testing::Each(y / 20));
}

TEST_F(Sprites, WhatCannotBeLoadedIsEmptyAndLogged) {
    write_walkabouts(0x11);
    write_tileset();
    EXPECT_FALSE(frame_load(SpriteKind::Experimental, 0));
    EXPECT_FALSE(frame_load(static_cast<SpriteKind>(100), 0));
    EXPECT_FALSE(frame_load(SpriteKind::Walkabout, -1));
    // Keys are kind * 1000000 + record, as in 4000005 for walkabout 5, so this record would run
    // into another kind's keys.
    EXPECT_FALSE(frame_load(SpriteKind::LargeEnemy, 1000005));
    EXPECT_FALSE(frame_load(SpriteKind::Hero, 0));
    EXPECT_FALSE(tileset_load(1));
    EXPECT_FALSE(tileset_load(-1));
    EXPECT_THAT(log_text(), HasSubstr("frame_load: invalid ptno=4 and rec=-1"));
    EXPECT_THAT(log_text(), HasSubstr("frame_load: can't read ./quest.pt0"));
    EXPECT_THAT(log_text(), HasSubstr("loadmxs: attempted to read a negative record number -1"));
}

TEST_F(Sprites, AreSharedAndWaitIdleForTheirNextHolder) {
    write_walkabouts(0x11);
    FrameRef first = frame_load(SpriteKind::Walkabout, 5);
    FrameRef second = frame_load(SpriteKind::Walkabout, 5);
    // Two holders and the cache.
    EXPECT_EQ(first->refcount, 3);
    EXPECT_EQ(sprite_fetch_from_cache(4000005).get(), second.get());

    first.reset();
    second.reset();
    EXPECT_EQ(sprcacheb_used(), 1);
    // Without the lump, the next load has to come from the cache.
    safekill("quest.pt4");
    first = frame_load(SpriteKind::Walkabout, 5);
    EXPECT_EQ(first->arraylen, 8);
    EXPECT_EQ(sprcacheb_used(), 0);
}

TEST_F(Sprites, TheIdleListKeepsItsBudget) {
    write_tileset();
    for (unsigned key = 0; key < 25; ++key) add_idle(key, 10);
    tileset_load(0);
    // 250 + 16 is over 256, so one sprite of 10 has gone.
    EXPECT_EQ(sprcacheb_used(), 240 + 16);

    add_idle(99, 300);
    EXPECT_EQ(sprcacheb_used(), 0);
    EXPECT_FALSE(is_cached(99));
}

TEST_F(Sprites, DearNewcomersAreEvictedBeforeCheapOnes) {
    // The list after these, by key: 3, 4, 2, 1, 5.
    const std::pair<unsigned, int> arrivals[] = {{1, 4}, {2, 1}, {3, 1}, {4, 2}, {5, 9}};
    for (const auto& [room, survivors] : {std::pair{8, "1234"}, {4, "234"}, {3, "34"}, {1, "3"}}) {
        for (const auto& [key, cost] : arrivals) add_idle(key, cost);
        // Leaves `room` for the five, which go from the end of the list. For 4, key 5 (cost 9) and
        // key 1 (cost 4) go, and 1 + 2 + 1 stay.
        add_idle(6, 256 - room);
        std::string cached;
        for (unsigned key = 1; key <= 5; ++key) cached += is_cached(key) ? std::to_string(key) : "";
        EXPECT_EQ(cached, survivors);
        sprite_empty_cache();
    }
    EXPECT_EQ(log_text(), "");
}

TEST_F(Sprites, AChangedLumpShowsThroughOldPointers) {
    write_walkabouts(0x11);
    write_tileset();
    const FrameRef walker = frame_load(SpriteKind::Walkabout, 5);
    const FrameRef tiles = tileset_load(0);
    frame_add_mask(*walker);
    frame_load(SpriteKind::Walkabout, 0);

    write_walkabouts(0x20);
    write_tileset(5);
    sprite_update_cache_pt(SpriteKind::Walkabout);
    EXPECT_EQ(readpixel(*walker.element(7), 0, 0), 2);
    // The second pixel down turned from 1 to 0, and the mask has followed.
    EXPECT_EQ(walker->mask_row(1)[0], 0);
    EXPECT_EQ(readpixel(*frame_load(SpriteKind::Walkabout, 0), 0, 0), 2);
    EXPECT_EQ(readpixel(*tiles, 0, 0), 0);

    sprite_update_cache_tilesets();
    safekill("quest.til");
    // This update finds no lump and leaves the tiles as they are.
    sprite_update_cache_tilesets();
    EXPECT_EQ(readpixel(*tiles, 0, 0), 5);
}

TEST_F(Sprites, ALeakedSpriteIsNotServedToTheNextGame) {
    write_walkabouts(0x11);
    const FrameRef leaked = frame_load(SpriteKind::Walkabout, 5);
    sprite_empty_cache();
    EXPECT_THAT(log_text(), HasSubstr("warning: leaked sprite 4000005 with 2 references"));

    write_walkabouts(0x22);
    EXPECT_EQ(readpixel(*frame_load(SpriteKind::Walkabout, 5), 0, 0), 2);
    EXPECT_EQ(readpixel(*leaked, 0, 0), 1);
}

}  // namespace
}  // namespace zyr
