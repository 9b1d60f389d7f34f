/*
 * Keeps the table of pages and the window's size, and hands a page to the back end each time it is
 * shown. setmodex makes the pages before it opens the window, and restoremode closes the window
 * before it frees them. A new size, whether from the user, the hot keys or a setter, goes through
 * set_windowsize and its lower limit. The pages do not change with it: each keeps its old size
 * until updatepagesize replaces it, and until then setvispage pads or cuts a copy.
 */
#include "graphics/allmodex.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/stacks.h"
#include "graphics/backends/backends.h"
#include "graphics/backends/procptrs.h"
#include "graphics/clock.h"
#include "graphics/input/keyboard.h"
#include "graphics/input/polling.h"
#include "graphics/pages.h"
#include "graphics/palette.h"
#include "graphics/spritecache.h"
#include "graphics/text.h"
#include "graphics/uilook.h"

namespace zyr {
namespace {

constexpr XYPair FpsPosition{255, 190};
constexpr double FpsPeriodSeconds = 1;
constexpr XYPair ResizeStep{10, 10};

struct FpsCounter {
    double fpstime = 0;  // When the current period began.
    int fpsframes = 0;
    std::string fpsstring;

    // The text changes only when more than a second has passed, and is rounded down to a tenth: 61
    // frames in 1.02 seconds give floor(598.04) / 10, or 59.8.
    void count_frame() {
        ++fpsframes;
        const double now = timer();
        if (now - fpstime <= FpsPeriodSeconds) return;
        fpsstring = fmt::format("fps:{}", std::floor(fpsframes * 10 / (now - fpstime)) / 10);
        fpstime = now;
        fpsframes = 0;
    }
};

bool running = false;
FpsCounter fps;
std::string remember_title;

XYPair windowsize = StandardResolution;
XYPair minwinsize = StandardResolution;
bool variablerez = false;         // The window may be resized.
bool forcevispageresize = false;  // Each page takes the window's size once it has been shown.

// Each side is raised on its own: with a minimum of 320 x 200, a request for 300 x 240 gives 320 x
// 240.
void set_windowsize(XYPair size) {
    windowsize = {std::max(size.x, minwinsize.x), std::max(size.y, minwinsize.y)};
}

// A slot can be there and yet be empty, since modex_quit frees the pages but leaves their slots.
bool page_exists(int page) {
    return has_index(vpages, page) && vpages[page];
}

// The palette goes first, so that the page appears in its new colours, and only when it has
// changed since the last page shown.
void hand_to_backend(const Frame& frame) {
    const std::lock_guard lock(keybdmutex);
    if (std::exchange(updatepal, false)) backend.gfx_setpal(intpal.data());
    backend.gfx_showpage(frame.image, frame.w, frame.h);
}

void toggle_variable_resolution() {
    variablerez = !variablerez;
    backend.gfx_setresizable(variablerez ? -1 : 0);
    forcevispageresize = !forcevispageresize;
    if (!forcevispageresize) resetresolution();
}

}  // namespace

void modex_init() {
    vpages.clear();
    for (int page = 0; page < FixedPageCount; ++page) vpages.push_back(frame_new(ScreenWidth, ScreenHeight));
    setclip(0, 0, FarEdge, FarEdge, 0);
}

void modex_quit() {
    for (FrameRef& page : vpages) page.reset();
    for (Font& font : fonts) font_unload(font);
    sprite_destroy_cache();
    releasestack();
}

void setmodex() {
    modex_init();
    gfx_backend_init(post_terminate_signal, "RTWIN_PROGRAM_ICON");
    reset_keyboard();
    start_input_polling();
    backend.io_init();
    // The first period starts now. From a start of 0 it would take in all the time before the
    // window opened.
    fps = {.fpstime = timer()};
    showfps = false;
    running = true;
}

void restoremode() {
    // The flag is cleared as it is tested, so a second call does nothing.
    if (!std::exchange(running, false)) return;
    stop_input_polling();
    backend.gfx_close();
    modex_quit();
}

bool graphics_running() {
    return running;
}

void setvispage(int page) {
    if (!page_exists(page)) {
        debug("setvispage: there is no page {}", page);
        return;
    }
    fps.count_frame();
    if (showfps) edgeprint(fps.fpsstring, FpsPosition.x, FpsPosition.y, uilook[UiColor::Text], page);

    const Frame& frame = *vpages[page];
    // The back end gets a width and a height but no pitch, so rows with a gap between them must be
    // copied into a compact frame first.
    if (frame.size() == windowsize && frame.pitch == frame.w) {
        hand_to_backend(frame);
    } else if (const FrameRef fitted = frame_new(windowsize.x, windowsize.y)) {
        drawzyr(frame, *fitted, nullptr, 0, 0, false);
        hand_to_backend(*fitted);
    }
    // This must come last: it can replace the page, after which `frame` refers to a freed one.
    if (forcevispageresize) updatepagesize(page);
}

XYPair get_windowsize() {
    return windowsize;
}

bool updatepagesize(int page) {
    if (XYPair resized; backend.gfx_getresize(&resized)) set_windowsize(resized);
    if (!page_exists(page) || vpages[page]->size() == windowsize) return false;

    // The old picture is not copied. If there is no memory for the new page, the old one stays.
    FrameRef replacement = frame_new(windowsize.x, windowsize.y);
    if (!replacement) return false;
    vpages[page] = std::move(replacement);
    return true;
}

void unlockresolution(int min_width, int min_height) {
    variablerez = true;
    minwinsize = {min_width > 0 ? min_width : ScreenWidth, min_height > 0 ? min_height : ScreenHeight};
    // Applies the new minimum at once: a window of 320 x 200 with a minimum of 400 x 300 grows to
    // that.
    set_windowsize(windowsize);
}

void setresolution(int width, int height) {
    set_windowsize({width, height});
}

void resetresolution() {
    variablerez = false;
    // Set directly, because set_windowsize would raise it to any larger minimum that
    // unlockresolution has left.
    windowsize = StandardResolution;
    for (int page = 0; has_index(vpages, page); ++page) updatepagesize(page);
}

void resize_window_on_hot_keys() {
    if (!key_held(Key::Shift) || !key_held(Key::Digit1)) return;
    if (variablerez && key_pressed(Key::RightBracket)) set_windowsize(windowsize + ResizeStep);
    if (variablerez && key_pressed(Key::LeftBracket)) set_windowsize(windowsize - ResizeStep);
    if (key_pressed(Key::R)) toggle_variable_resolution();
}

void setwindowtitle(const std::string& title) {
    remember_title = title;
    settemporarywindowtitle(title);
}

void settemporarywindowtitle(const std::string& title) {
    const std::lock_guard lock(keybdmutex);
    if (backend.gfx_windowtitle) backend.gfx_windowtitle(title.c_str());
}

const std::string& remembered_window_title() {
    return remember_title;
}

void forget_window_settings() {
    remember_title.clear();
    windowsize = minwinsize = StandardResolution;
    variablerez = forcevispageresize = false;
}

}  // namespace zyr
