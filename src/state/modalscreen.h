// The frame pattern of the game's own screens, which draw over a frozen picture of whatever was on show.
//
//     ModalScreen screen;
//     while (screen.next_frame() && update(inn)) draw(inn, screen.page());
#pragma once

#include "graphics/pages.h"
#include "state/controls.h"

namespace zyr {

// Registers a 320 x 200 view of the middle of the shown page. Hold the number in an OwnedPage.
int compatpage();

class ModalScreen {
public:
    enum class Backdrop {
        Frozen,  // Each frame starts from the picture that was on show when the screen opened.
        Blank,   // Each frame starts from an empty page.
        None,    // Each frame draws over the one before.
    };

    struct Options {
        Backdrop backdrop = Backdrop::Frozen;
        bool discard_keys = true;  // Read the keys on opening, so that the press which opened it does not act in it.
        bool play_clock = true;
        bool fades_in = false;  // It serves state::needf, as the map does.
        CalibrationKey calibration = CalibrationKey::Enabled;
    };

    ModalScreen() : ModalScreen(Options{}) {}
    explicit ModalScreen(Options options);

    // Shows the frame that has been drawn, if any, and waits out its time. Then begins another: it reads the keys and
    // the controls and runs the play clock. Always true, so that it can head a loop's condition.
    bool next_frame();

    // Makes next_frame() go straight on, without showing the current frame or waiting.
    void drop_frame() { frame_pending_ = false; }

    // The steps of next_frame(), for a screen that must do something between them.
    void show();
    void begin_frame();  // Puts the backdrop back after a frame that was shown.

    // Wipes what has been drawn in this frame, as by a screen that was opened on top.
    void restore_backdrop() const;

    int page() const { return page_; }
    int backdrop_page() const { return backdrop_; }

    // The frames begun so far, and a flag that flips with each for things that flash. It is set in the first.
    int frames() const { return frames_; }
    bool tog() const { return frames_ % 2 != 0; }

private:
    OwnedPage page_;
    OwnedPage backdrop_;
    Options options_;
    int frames_ = 0;
    bool frame_pending_ = false;
    bool frame_shown_ = false;
};

}  // namespace zyr
