/*
 * Shows the game's pages in an SDL 1.2 window or full screen, whose mode is derived from the
 * settings in `display`. Changes of zoom, window mode, resizability or page size go through
 * gfx_sdl_set_screen_mode, which returns to the last working mode if the new one fails. An 8-bit
 * page is zoomed into screenbuffer and then blitted, so a palette change needs just another blit;
 * a 32-bit page is zoomed straight into the screen surface. Showing a page ends in update_state,
 * which handles pending input and may itself change the mode.
 */
#include "graphics/backends/gfx_sdl.h"

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/globals.h"
#include "foundation/rounding.h"
#include "graphics/backends/builtin.h"
#include "graphics/backends/io_sdl.h"
#include "graphics/backends/sdlsurface.h"
#include "graphics/backends/surface.h"

namespace zyr {
namespace {

// SDL takes a depth of 0 as the current depth of the display.
constexpr int DepthOfDisplay = 0;

struct VideoMode {
    XYPair size;
    int bitdepth = DepthOfDisplay;
    Uint32 flags = 0;
};

SdlDisplay display;
std::optional<VideoMode> working_mode;  // What to go back to when a change of mode fails.
SDL_Surface* screensurface = nullptr;   // SDL owns it.
SdlSurfacePtr screenbuffer;             // The zoomed 8-bit image.
std::array<SDL_Color, 256> sdlpalette{};
std::string remember_windowtitle;
// In game pixels. A newer request replaces one that has not been fetched.
std::optional<XYPair> resizerequest;

bool video_running() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

XYPair size_of(const SDL_Surface& surface) {
    return {surface.w, surface.h};
}

// A failure leaves screensurface null, which the drawing code checks for.
bool open_mode(const VideoMode& mode) {
    screensurface = SDL_SetVideoMode(mode.size.x, mode.size.y, mode.bitdepth, mode.flags);
    if (!screensurface) debug("Failed to open display: {}", SDL_GetError());
    return screensurface != nullptr;
}

// Builds the mode from `display`, so a setting must be stored there before the call. A 320 by 200
// frame at zoom 2 asks for 640 by 400.
bool gfx_sdl_set_screen_mode(int bitdepth = DepthOfDisplay) {
    VideoMode mode{.size = display.framesize * display.zoom, .bitdepth = bitdepth};
    if (display.resizable) mode.flags |= SDL_RESIZABLE;
    if (!display.windowedmode) mode.flags |= SDL_FULLSCREEN;

    if (!open_mode(mode)) {
        // Brings back a usable screen, but the result is still false so that the caller can undo
        // its setting.
        if (working_mode) open_mode(*working_mode);
        return false;
    }
    working_mode = mode;
    // A title given before the video started was only remembered, and takes effect here.
    SDL_WM_SetCaption(remember_windowtitle.c_str(), remember_windowtitle.c_str());
    // The cursor's visibility depends on windowedmode, which may just have changed.
    io_sdl_restore_cursor();
    return true;
}

// Before gfx_sdl_init the setting is only remembered. Afterwards it is kept only if the new mode opens.
template <typename Value>
void change_mode_setting(Value& setting, Value value) {
    // `setting` has to be a field of `display` and be changed first, because the new mode is built
    // from there.
    const Value previous = std::exchange(setting, value);
    if (video_running() && !gfx_sdl_set_screen_mode()) setting = previous;
}

// SDL looks at these variables when it makes its window, so they must be set before the first mode
// is opened. The last argument of 1 overrides values the user's environment already has.
void place_window() {
    setenv("SDL_VIDEO_CENTERED", running_as_slave ? "0" : "1", 1);
    if (running_as_slave) setenv("SDL_VIDEO_WINDOW_POS", "5,5", 1);
}

// Returns what went wrong, if anything.
std::optional<std::string> start_sdl() {
    // Another part of SDL, such as the audio, may be running already; then SDL_Init is skipped and
    // just the video is added.
    const bool first = SDL_WasInit(SDL_INIT_EVERYTHING) == 0;
    if ((!first || SDL_Init(0) == 0) && start_sdl_video()) return std::nullopt;
    return fmt::format("{}: {}", first ? "Can't start SDL (video)" : "Can't start SDL video subsys", SDL_GetError());
}

int gfx_sdl_init(void (* /*terminate_signal_handler*/)(), const char* /*windowicon*/, char* info, int info_size) {
    place_window();
    // SDL allows this call before SDL_Init, so the version can be reported even if starting fails.
    const SDL_version& version = *SDL_Linked_Version();
    std::string text = fmt::format("SDL {}.{}.{}", version.major, version.minor, version.patch);

    std::optional<std::string> failure = start_sdl();
    if (!failure) {
        text += fmt::format(" ({} joysticks) Driver:{}", SDL_NumJoysticks(), sdl_video_driver_name());
        // An earlier session may have ended with a page of another size.
        display.framesize = StandardResolution;
        // With no working_mode, as on a first start or after gfx_sdl_close, there is no second
        // attempt that could overwrite SDL's error text.
        if (!gfx_sdl_set_screen_mode()) failure = fmt::format("Failed to open display: {}", SDL_GetError());
    }
    write_backend_info(failure ? *failure + "\r\n" + text : text, info, info_size);
    return failure ? 0 : 1;
}

// The buffer is freed while SDL still runs; the screen surface is just forgotten, since it goes
// with the video. Clearing working_mode keeps a later start from falling back to a mode of this
// session. The settings in `display` survive.
void gfx_sdl_close() {
    if (!video_running()) return;
    screenbuffer.reset();
    screensurface = nullptr;
    working_mode.reset();
    stop_sdl_video();
}

// Redraws the zoomed page already in screenbuffer, so gfx_sdl_setpal can recolour it without the
// game's pixels. Does nothing before the first 8-bit page.
void gfx_sdl_8bit_update_screen() {
    if (!screenbuffer || !screensurface) return;
    const auto report = [](const char* call) {
        debug("gfx_sdl_8bit_update_screen: {} failed: {}", call, SDL_GetError());
    };
    // SDL_SetColors returns 0 when it fails, whereas the two calls below return 0 when they
    // succeed.
    if (SDL_SetColors(screenbuffer.get(), sdlpalette.data(), 0, sdlpalette.size()) == 0) report("SDL_SetColors");
    if (SDL_BlitSurface(screenbuffer.get(), nullptr, screensurface, nullptr) != 0) report("SDL_BlitSurface");
    if (SDL_Flip(screensurface) != 0) report("SDL_Flip");
    // Comes last because its events, such as Alt+Enter, can open a new mode and replace
    // screensurface.
    update_state();
}

void present_8bit(const std::uint8_t* pixels, XYPair size) {
    const XYPair zoomed = size * display.zoom;
    // The buffer is reused until the page size or the zoom changes.
    if (!screenbuffer || size_of(*screenbuffer) != zoomed) {
        screenbuffer.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, zoomed.x, zoomed.y, 8, 0, 0, 0, 0));
    }
    if (!screenbuffer) {
        debug("gfx_sdl_present_internal: Failed to allocate page wrapping surface, {}", SDL_GetError());
        gfx_sdl_close();
        std::exit(EXIT_FAILURE);  // Not the exit routine, which would wait for the input mutex that we hold.
    }
    // The pitch may exceed the width, as SDL can pad rows. In 8 bits its bytes equal pixels.
    smoothzoomblit_8_to_8bit(pixels, static_cast<std::uint8_t*>(screenbuffer->pixels), size.x, size.y,
                             screenbuffer->pitch, display.zoom, display.smooth);
    gfx_sdl_8bit_update_screen();
}

bool screen_is_32bit() {
    return screensurface && screensurface->format->BitsPerPixel == 32;
}

bool present_32bit(const std::uint32_t* pixels, XYPair size) {
    // The mode is normally opened at the display's own depth, which need not be 32.
    if (!screen_is_32bit()) gfx_sdl_set_screen_mode(32);
    // The order matters: the first test also rules out a null surface, the second a fallback mode
    // of the wrong size, and the lock comes last so that no failed test leaves it held.
    if (!screen_is_32bit() || size_of(*screensurface) != size * display.zoom || SDL_LockSurface(screensurface) != 0) {
        debug("gfx_sdl_present_internal: no screen!");
        return false;
    }
    // SDL gives the pitch in bytes but the zoom counts in pixels: 2560 bytes at 4 per pixel are
    // 640.
    smoothzoomblit_32_to_32bit(pixels, static_cast<std::uint32_t*>(screensurface->pixels), size.x, size.y,
                               screensurface->pitch / screensurface->format->BytesPerPixel, display.zoom,
                               display.smooth);
    // SDL does not allow a locked surface to be flipped.
    SDL_UnlockSurface(screensurface);
    if (SDL_Flip(screensurface) != 0) debug("gfx_sdl_present_internal: SDL_Flip failed: {}", SDL_GetError());
    update_state();
    return true;
}

int gfx_sdl_present_internal(const void* raw, XYPair size, SurfaceFormat format) {
    if (size != display.framesize) {
        // Stays at the new size even if the mode fails to open. An 8-bit page is then clipped by
        // the blit, while a 32-bit one is refused.
        display.framesize = size;
        gfx_sdl_set_screen_mode();
    }
    if (format == SurfaceFormat::Sf32Bit) return present_32bit(static_cast<const std::uint32_t*>(raw), size) ? 0 : 1;
    present_8bit(static_cast<const std::uint8_t*>(raw), size);
    return 0;
}

void gfx_sdl_showpage(const std::uint8_t* raw, int w, int h) {
    gfx_sdl_present_internal(raw, {w, h}, SurfaceFormat::Sf8Bit);
}

void take_palette(const RGBColor* pal) {
    // Reads 256 entries from `pal`. The new colours show at the next screen update.
    for (std::size_t i = 0; i < sdlpalette.size(); ++i) sdlpalette[i] = {pal[i].r, pal[i].g, pal[i].b, 0};
}

void gfx_sdl_setpal(const RGBColor* pal) {
    take_palette(pal);
    gfx_sdl_8bit_update_screen();
}

int gfx_sdl_present(const Surface* surface, const BackendPalette* pal) {
    // Taken without a redraw, so the old page does not flash up in the new colours.
    if (surface->format == SurfaceFormat::Sf8Bit && pal) take_palette(pal->col.data());
    return gfx_sdl_present_internal(surface->prawdata, {surface->width, surface->height}, surface->format);
}

void gfx_sdl_windowtitle(const char* title) {
    if (video_running()) SDL_WM_SetCaption(title, title);
    remember_windowtitle = title;
}

// True is -1 here. The result is one static object, overwritten by the next call.
WindowState* gfx_sdl_getwindowstate() {
    static WindowState state;
    const int app_state = SDL_GetAppState();
    state = {.focused = app_state & SDL_APPINPUTFOCUS ? -1 : 0, .minimised = app_state & SDL_APPACTIVE ? 0 : -1};
    return &state;
}

// Hands out a request once and then clears it; without one, `size` is left untouched.
int gfx_sdl_getresize(XYPair* size) {
    if (!resizerequest) return 0;
    *size = *std::exchange(resizerequest, std::nullopt);
    return -1;
}

void gfx_sdl_setresizable(int able) {
    change_mode_setting(display.resizable, able != 0);
}

void gfx_sdl_set_zoom(int value) {
    // Also turns away the -1 that stands for a missing number.
    if (value < MinZoom || value > MaxZoom || value == display.zoom) return;
    change_mode_setting(display.zoom, value);
    // The pointer limits are held in window pixels and have to be worked out again from the game's
    // rectangle.
    io_sdl_reapply_mouserect();
}

// Works while the video runs too: a new zoom reopens the mode at once, while smoothing shows from
// the next page.
int gfx_sdl_setoption(const char* opt, const char* arg) {
    const BackendOption option(opt, arg);
    if (option.is("zoom")) {
        gfx_sdl_set_zoom(option.value());
    } else if (option.is("smooth")) {
        display.smooth = option.switched_on();
    } else {
        return 0;
    }
    return option.words_used();
}

const char* gfx_sdl_describe_options() {
    static const std::string help = fmt::format("{}\r\n{}", ZoomOptionHelp, SmoothOptionHelp);
    return help.c_str();
}

}  // namespace

const SdlDisplay& sdl_display() {
    return display;
}

void gfx_sdl_setwindowed(int iswindow) {
    change_mode_setting(display.windowedmode, iswindow != 0);
}

void gfx_sdl_window_resized(XYPair window_size) {
    if (!display.resizable) return;
    const double zoom = display.zoom;
    // Just records the wish; the mode changes when a page of another size is shown. At zoom 3 a
    // window of 1000 by 601 becomes 333 by 200.
    resizerequest = XYPair{round_to_int(window_size.x / zoom), round_to_int(window_size.y / zoom)};
}

int gfx_sdl_setprocptrs() {
    backend.gfx_init = gfx_sdl_init;
    backend.gfx_close = gfx_sdl_close;
    backend.gfx_getversion = builtin_getversion;
    backend.gfx_showpage = gfx_sdl_showpage;
    backend.gfx_setpal = gfx_sdl_setpal;
    backend.gfx_screenshot = builtin_screenshot;
    backend.gfx_setwindowed = gfx_sdl_setwindowed;
    backend.gfx_windowtitle = gfx_sdl_windowtitle;
    backend.gfx_getwindowstate = gfx_sdl_getwindowstate;
    backend.gfx_getresize = gfx_sdl_getresize;
    backend.gfx_setresizable = gfx_sdl_setresizable;
    backend.gfx_setoption = gfx_sdl_setoption;
    backend.gfx_describe_options = gfx_sdl_describe_options;
    backend.gfx_present = gfx_sdl_present;
    io_sdl_setprocptrs();
    return 1;
}

}  // namespace zyr
