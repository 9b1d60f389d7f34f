// Scaling the screen up for the window, which happens on every page shown, against SDL's own stretch.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "graphics/backends/sdlsurface.h"
#include "graphics/backends/zoomblit.h"
#include "graphics/pages.h"
#include "ratios.h"

namespace zyr {
namespace {

SdlSurfacePtr screen_at_zoom(int zoom) {
    return SdlSurfacePtr(SDL_CreateRGBSurface(SDL_SWSURFACE, ScreenWidth * zoom, ScreenHeight * zoom, 8, 0, 0, 0, 0));
}

std::uint8_t* pixels_of(const SdlSurfacePtr& surface) {
    return static_cast<std::uint8_t*>(surface->pixels);
}

// Few colours, so that the filter finds equal neighbours as unpredictably as it can.
SdlSurfacePtr noisy_page() {
    SdlSurfacePtr page = screen_at_zoom(1);
    // Fills the page as one stretch of memory. SDL pads rows to a multiple of four bytes, so this
    // is right only while ScreenWidth is such a multiple. The generator has no seed, so every
    // benchmark gets the same page.
    std::generate_n(pixels_of(page), ScreenWidth * ScreenHeight,
                    [random = std::mt19937()]() mutable { return random() % 3; });
    return page;
}

void zoom_blit(benchmark::State& state, bool smooth) {
    const auto zoom = static_cast<int>(state.range(0));
    const SdlSurfacePtr page = noisy_page();
    const SdlSurfacePtr window = screen_at_zoom(zoom);
    for ([[maybe_unused]] auto iteration : state) {
        // The window's rows may be padded, so its pitch is passed along with the page's size.
        smoothzoomblit_8_to_8bit(pixels_of(page), pixels_of(window), page->w, page->h, window->pitch, zoom, smooth);
    }
}
// Both ends of the range are included, and the zoom ends the name, as in zoom_blit/plain/2.
BENCHMARK_CAPTURE(zoom_blit, plain, false)->DenseRange(2, MaxZoom);
BENCHMARK_CAPTURE(zoom_blit, smooth, true)->DenseRange(2, 3);

void zoom_sdl(benchmark::State& state) {
    const SdlSurfacePtr page = noisy_page();
    // The ratio below sets this against a zoom of 2, so DefaultZoom must be 2 for it to compare
    // like with like.
    const SdlSurfacePtr window = screen_at_zoom(DefaultZoom);
    for ([[maybe_unused]] auto iteration : state) SDL_SoftStretch(page.get(), nullptr, window.get(), nullptr);
}
BENCHMARK(zoom_sdl);

// No goal is given, so the ratio is printed without a verdict.
const ReportedRatio Speedup({.title = "Doubling the screen: SDL's stretch over the zoom blit",
                             .time_of = "zoom_sdl",
                             .over = "zoom_blit/plain/2"});

const ReportedRatio Smoothing({.title = "Doubling the screen: smoothed over plain",
                               .time_of = "zoom_blit/smooth/2",
                               .over = "zoom_blit/plain/2"});

}  // namespace
}  // namespace zyr
