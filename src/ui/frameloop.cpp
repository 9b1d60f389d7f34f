/*
 * Carries out the steps of a frame on the global page numbers, vpage for the shown page and dpage
 * for the draw page.
 */
#include "ui/frameloop.h"

#include <utility>

#include "graphics/allmodex.h"
#include "graphics/input/keyboard.h"
#include "graphics/pages.h"

namespace zyr {

FrameLoop::FrameLoop(Paging paging, int frame_ms, OpeningKeys opening) : paging_(paging), frame_ms_(frame_ms) {
    if (opening == OpeningKeys::Discard) setkeys();
}

void FrameLoop::begin_frame() const {
    setwait(frame_ms_);
    setkeys();
}

int FrameLoop::page() const {
    return paging_ == Paging::Flip ? dpage : vpage;
}

void FrameLoop::show() const {
    // After this swap page() names the other page, so a frame's drawing must be finished first.
    if (paging_ == Paging::Flip) std::swap(vpage, dpage);
    setvispage(vpage);
}

void FrameLoop::wait() const {
    dowait();
}

}  // namespace zyr
