/*
 * Keeps a table of numbered frames and one shared clip, and draws frames through that clip.
 * Drawing first calls clip_to(), which puts the clip on the destination; cut() then trims the
 * rectangle to it, and the blitter gets only the part that is left. The clip knows its frame by
 * address alone, so a frame that goes away must be reported to forget_clip().
 */
#include "graphics/pages.h"

#include <algorithm>

#include "foundation/debuglog.h"
#include "foundation/enumarray.h"
#include "foundation/util.h"
#include "graphics/blit.h"
#include "graphics/uilook.h"

namespace zyr {

std::vector<FrameRef> vpages;
int vpage = 0;
int dpage = 1;
int wrkpage = 0;

namespace {

ClipState clip;

// Fills the lowest empty slot, so a freed number comes back: with pages 0 to 5 and 4 freed, the
// next page is 4 and the one after it 6.
int add_page(FrameRef frame) {
    auto slot = std::find_if(vpages.begin(), vpages.end(), [](const FrameRef& page) { return !page; });
    if (slot == vpages.end()) slot = vpages.emplace(slot);
    *slot = std::move(frame);
    return static_cast<int>(slot - vpages.begin());
}

}  // namespace

int registerpage(Frame& frame) {
    return add_page(frame.refcount == NotCounted ? FrameRef(&frame) : frame_reference(&frame));
}

int allocatepage(int w, int h) {
    return add_page(frame_new(w, h));
}

int duplicatepage(int page) {
    return add_page(frame_duplicate(vpages[page].get()));
}

void freepage(int page) {
    if (!has_index(vpages, page) || !vpages[page]) {
        debug("Tried to free unallocated/invalid page {}", page);
        return;
    }
    // The slot is emptied but not erased, since erasing it would renumber the pages after it.
    vpages[page].reset();
    if (wrkpage == page) wrkpage = 0;
}

// A clip already set on the destination stays in force, so only the part inside it is copied.
void copypage(int from_page, int to_page) {
    drawzyr(*vpages[from_page], *vpages[to_page], nullptr, 0, 0, false);
}

void clearpage(int page, int color) {
    frame_clear(*vpages[page], color == BackgroundColor ? uilook[UiColor::Background] : color);
}

// Works in 64 bits because x + w can pass the range of int. The + 1 makes the inclusive far edge
// exclusive: with a clip of 0 to 319, x = -10 and w = 50 give left 0 and width 40.
RectType ClipState::cut(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) const {
    const std::int64_t left = std::max<std::int64_t>(x, clipl);
    const std::int64_t top = std::max<std::int64_t>(y, clipt);
    const std::int64_t wide = std::min<std::int64_t>(x + w, clipr + 1) - left;
    const std::int64_t high = std::min<std::int64_t>(y + h, clipb + 1) - top;
    if (wide <= 0 || high <= 0) return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(wide), static_cast<int>(high)};
}

void setclip(int left, int top, int right, int bottom, const Frame* frame) {
    if (frame == nullptr) frame = clip.whichframe;
    if (frame == nullptr) {
        debug("setclip: no frame to clip");
        return;
    }
    // The left and top may lie just past the far edges, which makes the clip empty.
    clip = {.whichframe = frame,
            .clipl = bound(left, 0, frame->w),
            .clipr = bound(right, 0, frame->w - 1),
            .clipt = bound(top, 0, frame->h),
            .clipb = bound(bottom, 0, frame->h - 1)};
}

void setclip(int left, int top, int right, int bottom, int page) {
    wrkpage = page;
    setclip(left, top, right, bottom, vpages[page].get());
}

ClipState saveclip() {
    return clip;
}

void loadclip(const ClipState& saved) {
    clip = saved;
}

const ClipState& clip_to(const Frame& dest) {
    if (clip.whichframe != &dest) setclip(0, 0, FarEdge, FarEdge, &dest);
    // A restored clip may be that of a larger frame, since freed, whose address this one has taken.
    clip.clipr = std::min(clip.clipr, dest.w - 1);
    // Left and top need no such limit: once past the right or bottom, they make cut() return an
    // empty area.
    clip.clipb = std::min(clip.clipb, dest.h - 1);
    return clip;
}

Frame& clip_to_page(int page) {
    Frame& frame = *vpages[page];
    // The page form of setclip() is used so that a page taking over the clip also becomes wrkpage.
    if (clip.whichframe != &frame) setclip(0, 0, FarEdge, FarEdge, page);
    return frame;
}

void forget_clip(const Frame& frame) {
    if (clip.whichframe == &frame) clip.whichframe = nullptr;
}

void forget_pages() {
    vpages.clear();
    vpage = wrkpage = 0;
    dpage = 1;
    clip = {};
}

void frame_draw(const Frame& source, const Palette16* palette, int x, int y, int scale, bool trans, Frame& dest) {
    if (scale == 1) {
        drawzyr(source, dest, palette, x, y, trans);
        return;
    }
    // A scale below 1 leaves no area to draw.
    const RectType area = clip_to(dest).cut(x, y, std::int64_t{source.w} * scale, std::int64_t{source.h} * scale);
    blitzyrscaled(source, dest, palette, {x, y}, area, trans, scale);
}

void frame_draw(const Frame* source, const Palette16* palette, int x, int y, int scale, bool trans, int page) {
    if (source == nullptr) {
        debug("trying to draw null frame");
        return;
    }
    frame_draw(*source, palette, x, y, scale, trans, clip_to_page(page));
}

void drawzyr(const Frame& source, Frame& dest, const Palette16* palette, int x, int y, bool trans) {
    const RectType area = clip_to(dest).cut(x, y, source.w, source.h);
    // Drawn at (-10, -5) under a full clip, the area starts at (0, 0), so copying begins at row 5,
    // column 10 of the source. Testing the width is enough, as cut() zeroes all four fields
    // together.
    if (area.wide > 0) blitzyr(source, dest, palette, source.row_offset(area.y - y) + (area.x - x), area, trans);
}

}  // namespace zyr
