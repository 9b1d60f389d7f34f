/*
 * Runs the frame loop of a screen drawn on a view of the shown page. Each pass shows and times the
 * frame drawn before it, then reads input and restores the backdrop for the next. Two flags carry
 * this between calls: one says that a frame awaits showing, the other that the page was shown and
 * needs its backdrop again.
 */
#include "state/modalscreen.h"

#include <utility>

#include "foundation/rounding.h"
#include "graphics/allmodex.h"
#include "graphics/input/keyboard.h"
#include "graphics/pacing.h"
#include "state/playclock.h"
#include "state/requests.h"

namespace zyr {

int compatpage() {
    Frame& shown = *vpages[vpage];
    // Centres the view: on a 400 x 300 page it starts at 40, 50.
    const int left = round_to_int((shown.w - ScreenWidth) / 2.0);
    const int top = round_to_int((shown.h - ScreenHeight) / 2.0);
    const FrameRef view = frame_new_view(shown, left, top, ScreenWidth, ScreenHeight);
    return registerpage(*view);
}

ModalScreen::ModalScreen(Options options) : page_(compatpage()), options_(options) {
    if (options.backdrop != Backdrop::None) backdrop_ = OwnedPage(allocatepage());
    // Has to be copied on opening, before the screen draws over the same pixels.
    if (options.backdrop == Backdrop::Frozen) copypage(page_, backdrop_);
    if (options.discard_keys) setkeys();
}

bool ModalScreen::next_frame() {
    // False on the first call, when nothing has been drawn yet, and after drop_frame().
    if (frame_pending_) {
        show();
        if (options_.fades_in) fade_in_when_due();
        dowait();
    }
    begin_frame();
    return true;
}

void ModalScreen::show() {
    setvispage(vpage);
    frame_shown_ = true;
}

void ModalScreen::restore_backdrop() const {
    if (!backdrop_.empty()) copypage(backdrop_, page_);
}

void ModalScreen::begin_frame() {
    setwait(speedcontrol);
    setkeys();
    if (options_.play_clock) playtimer();
    // Not before: the two calls above take screenshots and checkpoints of the page.
    if (std::exchange(frame_shown_, false)) restore_backdrop();
    control(options_.calibration);
    ++frames_;
    frame_pending_ = true;
}

}  // namespace zyr
