/*
 * Exercises page numbers, clipping and sprite drawing, mostly by drawing on small canvases and
 * comparing them as rows of text. One clip is shared by all drawing and belongs to one frame at a
 * time, so drawing elsewhere or freeing that frame changes what later calls do. The last test
 * compares frame_draw with a slow reference that plots one pixel at a time.
 */
#include "graphics/pages.h"

#include <gmock/gmock.h>

#include <climits>
#include <random>

#include "graphics/palette.h"
#include "graphics/pictures.h"
#include "graphics/primitives.h"
#include "graphics/uilook.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

using testing::HasSubstr;

TEST(Pages, TheLowestFreeNumberIsUsedAgain) {
    const OwnedPage first(allocatepage());
    OwnedPage second(allocatepage());
    const OwnedPage third(allocatepage());
    // Kept as a plain number, since it is needed after the page has been given back.
    const int freed = second;
    setclip(0, 0, FarEdge, FarEdge, second);
    EXPECT_EQ(wrkpage, freed);

    second.reset();
    // The clip had moved wrkpage to this page; freeing it must send wrkpage back to page 0.
    EXPECT_EQ(wrkpage, 0);
    freepage(freed);
    freepage(77);
    EXPECT_THAT(log_text(), HasSubstr("Tried to free unallocated/invalid page " + std::to_string(freed)));
    EXPECT_THAT(log_text(), HasSubstr("Tried to free unallocated/invalid page 77"));
    EXPECT_EQ(OwnedPage(duplicatepage(first)).get(), freed);
}

TEST(Pages, CopyingObeysTheClipAndClearingDoesNot) {
    const Canvas canvas(3, 2);
    const OwnedPage source(registerpage(*frame_of({"123", "4.6"})));
    uilook[UiColor::Background] = 9;
    setclip(1, 0, 1, FarEdge, canvas.page);
    clearpage(canvas.page);
    // Limits are inclusive, so only column 1 is copied. Its lower pixel is 0 and still replaces
    // the 9: copying knows no transparency.
    copypage(source, canvas.page);
    EXPECT_EQ(canvas.rows(), (Rows{"929", "9.9"}));
}

TEST(Clipping, DrawingElsewhereReplacesTheClip) {
    const Canvas canvas(3, 1);
    const Canvas other(3, 1);
    setclip(3, 0, FarEdge, FarEdge, canvas.page);
    const ClipState empty = saveclip();
    rectangle(0, 0, 3, 1, 1, canvas.page);
    EXPECT_EQ(canvas.rows(), Rows{"..."});

    // One pixel on another page is enough to drop the empty clip. On its return the canvas is open
    // in full, and the 2s appear.
    putpixel(0, 0, 1, other.page);
    rectangle(0, 0, 3, 1, 2, canvas.page);
    EXPECT_EQ(canvas.rows(), Rows{"222"});

    // Brings back the canvas as the clipped frame too, which lets the next setclip do without a
    // page.
    loadclip(empty);
    setclip(1, 0, 1, 0);
    rectangle(0, 0, 3, 1, 3, canvas.page);
    EXPECT_EQ(canvas.rows(), Rows{"232"});
}

TEST(Clipping, NoClipReachesBeyondItsFrame) {
    const FrameRef base = frame_of({"..", ".."});
    // The view lies wholly outside its 2 by 2 base, so no pixel may be written through it.
    FrameRef nothing = frame_new_view(*base, 5, 5, 1, 1);
    setclip(0, 0, -5, -5, nothing.get());
    rectangle(*nothing, 0, 0, 9, 9, 1);
    EXPECT_EQ(rows_of(*base), (Rows{"..", ".."}));

    nothing.reset();
    setclip(0, 0, 1, 1);
    // With the clipped frame gone, setclip has nothing to work on and must not keep a pointer to
    // it.
    EXPECT_EQ(saveclip().whichframe, nullptr);
}

TEST(Blits, NonsenseDrawsNothing) {
    const Canvas canvas(2, 1);
    const FrameRef sprite = frame_of({"11"});
    for (const int scale : {0, -1}) frame_draw(sprite.get(), nullptr, 1, 0, scale, false, canvas.page);
    // At these positions, adding the sprite's width could overflow an int.
    for (const int far : {INT_MAX, INT_MIN}) frame_draw(sprite.get(), nullptr, far, far, 1, false, canvas.page);
    frame_draw(nullptr, nullptr, 0, 0, 1, false, canvas.page);
    EXPECT_EQ(canvas.rows(), Rows{".."});
    EXPECT_THAT(log_text(), HasSubstr("trying to draw null frame"));
}

struct Blit {
    FrameRef source;
    const Palette16* palette;
    XYPair position;
    int scale;
    bool trans;

    // Dividing by the scale finds the source pixel: at scale 3, x from 0 to 2 shows column 0.
    // Opacity is tested before the palette is applied, so a hidden pixel stays hidden whatever
    // colour its value maps to.
    void draw_pixel_by_pixel(int page) const {
        for (int y = 0; y < source->h * scale; ++y) {
            for (int x = 0; x < source->w * scale; ++x) {
                if (trans && source->opacity_row(y / scale)[x / scale] == 0) continue;
                const int value = source->row(y / scale)[x / scale];
                putpixel(position.x + x, position.y + y, palette != nullptr ? palette->col[value] : value, page);
            }
        }
    }
};

TEST(Blits, EveryPathAgreesWithPlottingPixelByPixel) {
    // The default seed gives the same numbers in each run, so a failing round can be repeated.
    std::mt19937 generator;
    const auto below = [&](int limit) { return static_cast<int>(generator() % limit); };
    const Palette16 palette{.col = {7, 6, 5, 4}};

    for (int round = 0; round < 500; ++round) {
        const FrameRef sheet = frame_new(48, 6, 1, true, below(2) == 0);
        for (int i = 0; i < sheet->w * sheet->h; ++i) {
            sheet->image[i] = below(4);
            if (sheet->mask != nullptr) sheet->mask[i] = below(2) * 0x80;
        }
        // The view is narrower than its sheet and starts inside it, so a path that confuses width
        // with row length shows up. Scales 0 and 1 both become 1, which leaves half of the rounds
        // unscaled.
        const Blit blit{frame_new_view(*sheet, 1, 1, 1 + below(45), 4),
                        below(2) == 0 ? &palette : nullptr,
                        {below(30) - 15, below(10) - 4},
                        std::max(1, below(4)),
                        below(2) == 0};
        const Canvas fast(50, 8);
        const Canvas plain(50, 8);
        // Sources hold 0 to 3 and the palette gives 4 to 7, so a 9 is surely an untouched pixel.
        for (const Canvas* canvas : {&fast, &plain}) clearpage(canvas->page, 9);

        setclip(2, 1, 44, 6, fast.page);
        frame_draw(blit.source.get(), blit.palette, blit.position.x, blit.position.y, blit.scale, blit.trans,
                   fast.page);
        setclip(2, 1, 44, 6, plain.page);
        blit.draw_pixel_by_pixel(plain.page);
        ASSERT_EQ(fast.rows(), plain.rows()) << "round " << round;
    }
}

}  // namespace
}  // namespace zyr
