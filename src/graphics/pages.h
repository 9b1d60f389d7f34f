// The numbered video pages, the one clip rectangle, and drawing frames onto frames and pages.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "graphics/frame.h"

namespace zyr {

struct Palette16;

constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 200;
constexpr int FixedPageCount = 4;  // The first pages, which exist for as long as the graphics run.

extern std::vector<FrameRef> vpages;  // By page number; a free slot is empty.
extern int vpage;                     // The page on show.
extern int dpage;                     // The page being drawn, to be shown next.
extern int wrkpage;                   // The page that setclip() was last given, which page records read and write.

// Each of these returns a page number, to be held in an OwnedPage.
int registerpage(Frame& frame);  // Takes a reference of its own.
int allocatepage(int w = ScreenWidth, int h = ScreenHeight);
int duplicatepage(int page);

void freepage(int page);
void copypage(int from_page, int to_page);

constexpr int BackgroundColor = -1;  // For clearpage(): the background colour of the interface.
void clearpage(int page, int color = BackgroundColor);

// Frees a page when it goes out of scope: `OwnedPage backdrop(duplicatepage(vpage));`. It converts to the number.
class OwnedPage {
public:
    OwnedPage() = default;
    explicit OwnedPage(int page) : page_(page) {}
    OwnedPage(OwnedPage&& other) noexcept : page_(std::exchange(other.page_, None)) {}
    OwnedPage& operator=(OwnedPage&& other) noexcept {
        std::swap(page_, other.page_);
        return *this;
    }
    ~OwnedPage() { reset(); }

    operator int() const { return page_; }
    int get() const { return page_; }
    bool empty() const { return page_ == None; }

    void reset() {
        if (!empty()) freepage(std::exchange(page_, None));
    }

private:
    static constexpr int None = -1;
    int page_ = None;
};

// The clip belongs to one frame. Drawing on any other frame replaces it by the whole of that one, so a clip lasts only
// while drawing stays on its frame. The bounds are inclusive.
struct ClipState {
    const Frame* whichframe = nullptr;  // Not a reference: unloading the frame clears it.
    int clipl = 0;
    int clipr = 0;
    int clipt = 0;
    int clipb = 0;

    bool contains(int x, int y) const { return x >= clipl && x <= clipr && y >= clipt && y <= clipb; }

    // The part of a rectangle that lies inside the clip; all zero when there is none.
    RectType cut(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) const;
};

constexpr int FarEdge = 999999;  // As the right or bottom of a clip: the edge of the frame.

// A null frame keeps the clip on the frame that has it.
void setclip(int left, int top, int right, int bottom, const Frame* frame = nullptr);
void setclip(int left, int top, int right, int bottom, int page);
ClipState saveclip();
void loadclip(const ClipState& saved);

// The first step of every drawing operation: moves the clip to `dest` unless it is there already.
const ClipState& clip_to(const Frame& dest);

// The same for a page, whose frame it returns.
Frame& clip_to_page(int page);

// Leaves the clip without a frame, if it was on this one.
void forget_clip(const Frame& frame);

// With the graphics stopped: no page, page 0 on show and the clip on no frame, as the program starts.
void forget_pages();

// Draws `source` with its top left corner at (x, y), each pixel `scale` wide and high. Without a palette the pixel
// values are copied as they are. The page form logs a null source.
void frame_draw(const Frame& source, const Palette16* palette, int x, int y, int scale, bool trans, Frame& dest);
void frame_draw(const Frame* source, const Palette16* palette, int x, int y, int scale, bool trans, int page);

// frame_draw() at scale 1.
void drawzyr(const Frame& source, Frame& dest, const Palette16* palette, int x, int y, bool trans);

}  // namespace zyr
