/*
 * Zooms tiny pictures, plain and smoothed, and compares the result pixel by pixel, for both 8-bit
 * and true-colour destinations.
 */
#include "graphics/backends/zoomblit.h"

#include <gmock/gmock.h>

#include <array>

#include "pictures.h"

namespace zyr {
namespace {

// The destination has a spare column, which must stay blank.
Rows zoomed(const Rows& rows, int zoom, bool smooth) {
    const FrameRef source = frame_of(rows);
    const FrameRef dest = frame_new(source->w * zoom + 1, source->h * zoom);
    // The pitch is that of the wider destination, so a blit that took w * zoom for it would slant
    // the picture.
    smoothzoomblit_8_to_8bit(source->image, dest->image, source->w, source->h, dest->pitch, zoom, smooth);
    return rows_of(*dest);
}

TEST(ZoomBlit, EveryPixelBecomesABlock) {
    EXPECT_EQ(zoomed({"12", "34"}, 1, true), (Rows{"12.", "34."}));
    EXPECT_EQ(zoomed({"12", "34"}, 2, false), (Rows{"1122.", "1122.", "3344.", "3344."}));
    EXPECT_EQ(zoomed({"12"}, 3, false), Rows(3, "111222."));
    // At zoom 4, smoothing leaves even this checkerboard in plain blocks.
    EXPECT_EQ(zoomed({"12", "21"}, 4, true), zoomed({"12", "21"}, 4, false));
}

TEST(ZoomBlit, SmoothingFollowsTheDiagonals) {
    // The 8 would fill rows 2 and 3 at columns 2 and 3, but smoothing gives its lower two pixels
    // to the 1s around it.
    EXPECT_EQ(zoomed({"111", "181", "111"}, 2, true),
              (Rows{"111111.", "111111.", "118811.", "111111.", "111111.", "111111."}));
    // At zoom 3 the cut runs on from row to row.
    EXPECT_EQ(zoomed({"11", "18"}, 3, true), (Rows{"111111.", "111111.", "111111.", "111188.", "111888.", "111888."}));
}

TEST(ZoomBlit, TrueColourComesFromThePaletteOrTheSource) {
    std::array<std::uint32_t, 256> palette{};
    palette[200] = 0xFF123456;
    const std::uint8_t indices[] = {0, 200};
    std::vector<std::uint32_t> mapped(4 * 2);
    // The pitch of 4 counts pixels, not bytes: the second row starts at element 4.
    smoothzoomblit_8_to_32bit(indices, mapped.data(), 2, 1, 4, 2, false, palette);
    EXPECT_THAT(mapped, testing::ElementsAre(0, 0, 0xFF123456, 0xFF123456, 0, 0, 0xFF123456, 0xFF123456));

    const std::uint32_t colours[] = {0, 0xFF123456};
    std::vector<std::uint32_t> copied(mapped.size());
    smoothzoomblit_32_to_32bit(colours, copied.data(), 2, 1, 4, 2, false);
    EXPECT_EQ(copied, mapped);
}

}  // namespace
}  // namespace zyr
