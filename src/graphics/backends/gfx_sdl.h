// The default back end: an SDL window, or the full screen, that shows the game screen at a whole zoom.
// This is its video half; io_sdl.h has the input. Only the main thread calls either.
#pragma once

#include "foundation/geometry.h"
#include "graphics/backends/procptrs.h"
#include "graphics/backends/zoomblit.h"

namespace zyr {

// Fills the back-end table and returns 1.
int gfx_sdl_setprocptrs();

struct SdlDisplay {
    int zoom = DefaultZoom;
    bool smooth = false;
    bool windowedmode = true;
    bool resizable = false;
    XYPair framesize = StandardResolution;  // The size of the image last shown; the window follows it.
};

// For the input half.
const SdlDisplay& sdl_display();
void gfx_sdl_setwindowed(int iswindow);
void gfx_sdl_window_resized(XYPair window_size);

}  // namespace zyr
