// The back end of last resort: a fixed screen mode of the rtwindow library, with an optional letterbox border.
// This is its video half; io_rtwin.h has the input, which the polling thread reads.
#pragma once

#include "graphics/backends/zoomblit.h"

namespace zyr {

// Fills the back-end table and returns 1.
int gfx_rtwin_setprocptrs();

// Where the game's picture lies on the screen. Only `windowed` changes once the screen is open.
struct RtwinDisplay {
    int zoom = DefaultZoom;
    int screen_buffer_offset = 0;  // The screen rows of the top border.
    bool windowed = true;
};

// For the input half. Either thread may ask.
RtwinDisplay rtwin_display();

}  // namespace zyr
