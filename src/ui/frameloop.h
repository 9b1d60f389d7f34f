// The frame pattern that the toolkit's modal screens share: read the keys, update, draw, show, wait.
#pragma once

#include "graphics/pacing.h"

namespace zyr {

enum class Paging {
    Flip,     // Draw on the draw page, then exchange it with the shown page.
    InPlace,  // Draw on the shown page and leave the draw page alone.
};

enum class OpeningKeys {
    Discard,  // Read once before the first frame, so that the key which opened the screen does not act in it.
    Keep,     // Left to the first frame: a screen opened from a list whose keys have been read this frame already.
};

//     FrameLoop().run([&] { return update(picker); }, [&](int page) { draw(picker, page); });
class FrameLoop {
public:
    explicit FrameLoop(Paging paging = Paging::Flip, int frame_ms = DefaultFrameLength,
                       OpeningKeys opening = OpeningKeys::Discard);
    explicit FrameLoop(OpeningKeys opening) : FrameLoop(Paging::Flip, DefaultFrameLength, opening) {}

    // Runs frames until `update` returns false. `draw` gets the page as the last frame left it.
    template <typename Update, typename Draw>
    void run(Update update, Draw draw) {
        for (begin_frame(); update(); begin_frame()) {
            draw(page());
            show();
            wait();
        }
    }

    // The steps of a frame, for a screen that must do something between them.
    void begin_frame() const;  // Sets the deadline and reads the keys.
    int page() const;
    void show() const;
    void wait() const;

    void set_frame_ms(int frame_ms) { frame_ms_ = frame_ms; }

private:
    Paging paging_;
    int frame_ms_;
};

}  // namespace zyr
