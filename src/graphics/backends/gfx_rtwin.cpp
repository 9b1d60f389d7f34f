/*
 * Puts the game's picture on a screen opened through rtwindow, whose mode is settled once from the
 * options. Options have to come before gfx_rtwin_init, which turns zoom, depth and border into a
 * screen size and a top offset; afterwards just the windowed setting can change. An 8-bit page is
 * clipped, kept in last_page and zoomed into the screen below the top border. At depth 8 the
 * library holds the palette, while at depth 32 the colours are mixed in during the zoom, so a new
 * palette means drawing the kept page again.
 */
#include "graphics/backends/gfx_rtwin.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <vector>

#include "foundation/debuglog.h"
#include "graphics/backends/builtin.h"
#include "graphics/backends/io_rtwin.h"
#include "graphics/backends/procptrs.h"
#include "graphics/backends/rtwindow.h"
#include "graphics/backends/surface.h"

namespace zyr {
namespace {

constexpr int BorderRows = 10;  // In game pixels, above the picture and below it.
constexpr int LargestBorderedZoom = 2;
constexpr XYPair SmallestTrueColourMode{320, 240};
constexpr std::uint32_t Opaque = 0xFF000000;

// The part of an image that fits the screen, in rows without gaps.
template <typename Pixel>
struct ClippedImage {
    XYPair size;
    std::vector<Pixel> pixels;

    // Clips at the right and bottom edges. A zero or negative size gives an empty image.
    void assign(const Pixel* source, XYPair source_size) {
        size = {std::clamp(source_size.x, 0, StandardResolution.x), std::clamp(source_size.y, 0, StandardResolution.y)};
        pixels.clear();
        // The source moves on by its full width while size.x pixels are copied, so whatever was
        // cut off on the right is skipped and the rows still line up.
        for (int y = 0; y < size.y; ++y, source += source_size.x) pixels.insert(pixels.end(), source, source + size.x);
    }
};

bool init_gfx = false;  // The screen is open, and takes no more options.
// Atomic because the input half reads it through rtwin_display, perhaps on the polling thread.
std::atomic<bool> windowed = true;
int zoom = DefaultZoom;
bool smooth = false;
bool bordered = false;
int depth = 8;

XYPair screenmode;
// Counted in screen rows, so already zoomed: 10 game rows at zoom 2 make 20.
int screen_buffer_offset = 0;
// Also kept at depth 8, where gfx_rtwin_setwindowed needs it to load the palette into a reopened
// screen.
std::array<std::uint32_t, MasterPaletteSize> truepal{};
ClippedImage<std::uint8_t> last_page;  // At depth 32 a new palette shows only if the page is drawn again.

// A border asked for at zoom 2 gives an offset of 20 and adds 40 rows to the height; at zoom 3 or
// 4 it is dropped. Zoom 1 at depth 32 gets the border regardless of the option, with an offset of
// 10.
void calculate_screen_res() {
    const bool small_true_colour = zoom == 1 && depth != 8;
    bordered = small_true_colour || (bordered && zoom <= LargestBorderedZoom);
    screen_buffer_offset = bordered ? BorderRows * zoom : 0;
    screenmode = StandardResolution * zoom + XYPair{0, 2 * screen_buffer_offset};
    // Replaces the size computed above but keeps the offset, so the picture still starts 10 rows
    // down.
    if (small_true_colour) screenmode = SmallestTrueColourMode;
}

// Returns what went wrong, if anything.
std::optional<std::string> gfx_rtwin_screenres() {
    auto failure = rtwindow::open_screen(screenmode, depth, !windowed);
    // Whether the pointer shows depends on `windowed`, which may have changed since the last
    // opening.
    if (!failure) io_rtwin_restore_pointer();
    return failure;
}

template <typename Pixel>
Pixel* picture_start(void* screen) {
    // The offset counts pixels, not bytes, so Pixel must match the open depth.
    return static_cast<Pixel*>(screen) + screen_buffer_offset * screenmode.x;
}

// Before the first page, and after a 32-bit image, last_page is empty and the size passed on is 0
// by 0.
void draw_last_page() {
    rtwindow::draw_and_flip([](void* screen) {
        const std::uint8_t* source = last_page.pixels.data();
        const XYPair size = last_page.size;
        if (depth == 8) {
            smoothzoomblit_8_to_8bit(source, picture_start<std::uint8_t>(screen), size.x, size.y, screenmode.x, zoom,
                                     smooth);
        } else {
            smoothzoomblit_8_to_32bit(source, picture_start<std::uint32_t>(screen), size.x, size.y, screenmode.x, zoom,
                                      smooth, truepal);
        }
    });
}

// A repeated call succeeds without writing to `info`. After a failure init_gfx stays false, so
// options can still be changed and the call tried again.
int gfx_rtwin_init(void (* /*terminate_signal_handler*/)(), const char* /*windowicon*/, char* info, int info_size) {
    if (init_gfx) return 1;
    calculate_screen_res();
    if (const auto failure = gfx_rtwin_screenres()) {
        write_backend_info("Failed to open display: " + *failure, info, info_size);
        return 0;
    }
    init_gfx = true;
    write_backend_info(fmt::format("{}bpp, {} driver", rtwindow::screen_depth(), rtwindow::driver_name()), info,
                       info_size);
    return 1;
}

// The screen stays until the process ends.
void gfx_rtwin_close() {}

// Keeps a copy, so that later redraws do not depend on the caller's buffer.
void gfx_rtwin_showpage(const std::uint8_t* raw, int w, int h) {
    last_page.assign(raw, {w, h});
    draw_last_page();
}

void gfx_rtwin_setpal(const RGBColor* pal) {
    // Reads MasterPaletteSize entries, so `pal` must hold at least that many.
    std::transform(pal, pal + truepal.size(), truepal.begin(), [](RGBColor colour) { return colour.col() | Opaque; });
    if (depth == 8) {
        rtwindow::set_palette(truepal);
    } else {
        draw_last_page();
    }
}

// Returns 0 when the image was shown and 1 when it could not be. Without a palette, an 8-bit
// surface appears in the colours set before.
int gfx_rtwin_present(const Surface* surface, const BackendPalette* pal) {
    if (surface->format == SurfaceFormat::Sf8Bit) {
        if (pal) gfx_rtwin_setpal(pal->col.data());
        gfx_rtwin_showpage(surface->ppalettedata(), surface->width, surface->height);
        return 0;
    }
    if (depth == 8) {
        debug("gfx_rtwin_present: can't present a 32 bit surface unless running in 32 bit mode! Run with '-d 32'");
        return 1;
    }
    // Leaves no old 8-bit page that a later palette change would draw over this image.
    last_page = {};
    ClippedImage<std::uint32_t> image;
    image.assign(surface->pcolordata(), {surface->width, surface->height});
    rtwindow::draw_and_flip([&](void* screen) {
        smoothzoomblit_32_to_32bit(image.pixels.data(), picture_start<std::uint32_t>(screen), image.size.x,
                                   image.size.y, screenmode.x, zoom, smooth);
    });
    return 0;
}

void gfx_rtwin_setwindowed(int iswindow) {
    const bool wanted = iswindow != 0;
    // The exchange stores the new value even before the screen is open, where gfx_rtwin_init will
    // pick it up.
    if (windowed.exchange(wanted) == wanted || !init_gfx) return;
    if (const auto failure = gfx_rtwin_screenres()) {
        debug("Failed to open display: {}", *failure);
        // Must be put back before the next call, which reads `windowed` to choose the mode to
        // reopen.
        windowed = !wanted;
        gfx_rtwin_screenres();
    }
    if (depth == 8) rtwindow::set_palette(truepal);
    draw_last_page();
}

// Returns how many words were consumed, or 0 for an unknown option or once the screen is open.
int gfx_rtwin_setoption(const char* opt, const char* arg) {
    if (init_gfx) return 0;
    const BackendOption option(opt, arg);
    if (option.is("zoom")) {
        // A missing number reads as -1 and falls outside the range, so the zoom stays as it was,
        // yet the option still counts as recognised.
        if (option.value() >= MinZoom && option.value() <= MaxZoom) zoom = option.value();
    } else if (option.is("depth")) {
        // Both 24 and 32 select 32; anything else, such as 16 or no number, selects 8.
        depth = option.value() == 24 || option.value() == 32 ? 32 : 8;
    } else if (option.is("border")) {
        bordered = option.switched_on();
    } else if (option.is("smooth")) {
        smooth = option.switched_on();
    } else {
        return 0;
    }
    return option.words_used();
}

const char* gfx_rtwin_describe_options() {
    // Static, so the returned pointer stays valid after the call.
    static const std::string help = fmt::format(
        "{}\r\n"
        "-b -border [0|1]    Add a letterbox border (default off)\r\n"
        "-d -depth [8|32]    Set color bit-depth (default 8-bit)\r\n"
        "{}",
        ZoomOptionHelp, SmoothOptionHelp);
    return help.c_str();
}

}  // namespace

RtwinDisplay rtwin_display() {
    return {zoom, screen_buffer_offset, windowed};
}

// Unlike gfx_sdl_setprocptrs, this leaves the two resize slots alone, as the screen size is fixed.
int gfx_rtwin_setprocptrs() {
    backend.gfx_init = gfx_rtwin_init;
    backend.gfx_close = gfx_rtwin_close;
    backend.gfx_getversion = builtin_getversion;
    backend.gfx_showpage = gfx_rtwin_showpage;
    backend.gfx_setpal = gfx_rtwin_setpal;
    backend.gfx_screenshot = builtin_screenshot;
    backend.gfx_setwindowed = gfx_rtwin_setwindowed;
    backend.gfx_windowtitle = [](const char* title) { rtwindow::set_title(title); };
    backend.gfx_getwindowstate = []() -> WindowState* { return nullptr; };
    backend.gfx_setoption = gfx_rtwin_setoption;
    backend.gfx_describe_options = gfx_rtwin_describe_options;
    backend.gfx_present = gfx_rtwin_present;
    io_rtwin_setprocptrs();
    return 1;
}

}  // namespace zyr
