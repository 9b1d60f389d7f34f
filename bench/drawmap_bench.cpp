// Eight transparent map layers, drawn by drawmap() and by SDL's colour-keyed blit from the same tiles.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "graphics/drawmap.h"
#include "graphics/pages.h"
#include "ratios.h"

namespace zyr {
namespace {

constexpr int Layers = 8;
constexpr XYPair MapSize{17, 11};
// Both are subtracted from a tile's position, so blit_layer() puts the first tile of a layer at
// (-7, -13).
constexpr XYPair Scroll{7, 13};  // The tiles along all four edges are cut.

struct Scene {
    FrameRef tiles = frame_new(TileSize, TileSize* TilesPerTileset);
    FrameRef screen = frame_new(ScreenWidth, ScreenHeight);
    std::vector<TileMap> layers;

    // Half the pixels of the tiles are clear, in runs of one to four.
    Scene() {
        // A generator made without a seed gives the same numbers each time, so both benchmarks get
        // the same tiles and layers.
        std::mt19937 random;
        const int pixels = tiles->w * tiles->h;
        bool clear = false;
        // The first run is coloured, and the two kinds then alternate. A coloured run takes 1 to
        // 255, never the 0 that marks a clear pixel, and the last run is cut to end with the
        // image.
        for (int start = 0, run = 0; start < pixels; start += run, clear = !clear) {
            run = std::min<int>(1 + random() % 4, pixels - start);
            std::fill_n(tiles->image + start, run, clear ? 0 : 1 + random() % 255);
        }
        for (int number = 0; number < Layers; ++number) {
            TileMap& layer = layers.emplace_back(TileMap{.wide = MapSize.x, .high = MapSize.y, .layernum = number});
            layer.data.resize(MapSize.x * MapSize.y);
            for (std::uint8_t& cell : layer.data) cell = 1 + random() % (TilesPerTileset - 1);
        }
    }

    void draw() const {
        for (const TileMap& layer : layers) drawmap(layer, Scroll.x, Scroll.y, tiles.get(), *screen, true);
    }
};

using SdlSurface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// All get the same palette, so that SDL copies pixel values without translating them.
SdlSurface surface_over(const Frame& frame) {
    // SDL works on the frame's own pixels and does not free them, so the frame must outlive the
    // surface.
    SdlSurface surface(SDL_CreateRGBSurfaceFrom(frame.image, frame.w, frame.h, 8, frame.pitch, 0, 0, 0, 0),
                       SDL_FreeSurface);
    std::vector<SDL_Color> greys;
    for (int level = 0; level < 256; ++level) greys.push_back({Uint8(level), Uint8(level), Uint8(level), 0});
    SDL_SetColors(surface.get(), greys.data(), 0, static_cast<int>(greys.size()));
    return surface;
}

void blit_layer(const TileMap& layer, SDL_Surface* tiles, SDL_Surface* screen) {
    for (int y = 0; y < layer.high; ++y) {
        for (int x = 0; x < layer.wide; ++x) {
            // The tiles stand in one column: tile 3 starts at row 3 * TileSize.
            SDL_Rect tile{0, Sint16(layer.data[y * layer.wide + x] * TileSize), TileSize, TileSize};
            // SDL ignores the size given here, cuts the tile at the screen's edges, and writes the
            // cut rectangle back, so each tile needs a new one.
            SDL_Rect place{Sint16(x * TileSize - Scroll.x), Sint16(y * TileSize - Scroll.y), 0, 0};
            SDL_BlitSurface(tiles, &tile, screen, &place);
        }
    }
}

void map_layers_drawmap(benchmark::State& state) {
    const Scene scene;
    for ([[maybe_unused]] auto iteration : state) scene.draw();
}
BENCHMARK(map_layers_drawmap);

void map_layers_sdl(benchmark::State& state) {
    const Scene scene;
    const FrameRef sdl_pixels = frame_new(ScreenWidth, ScreenHeight);
    const SdlSurface tiles = surface_over(*scene.tiles);
    const SdlSurface screen = surface_over(*sdl_pixels);
    // Without the key, the clear pixels of a layer would overwrite the layers below it.
    SDL_SetColorKey(tiles.get(), SDL_SRCCOLORKEY, 0);
    for ([[maybe_unused]] auto iteration : state) {
        for (const TileMap& layer : scene.layers) blit_layer(layer, tiles.get(), screen.get());
    }

    // Drawn after the loop, so it is not timed. Pixels that are clear in all eight layers keep
    // what frame_new() left there, so the pictures match only if both frames began alike.
    scene.draw();
    if (!std::equal(sdl_pixels->row(0), sdl_pixels->row(ScreenHeight), scene.screen->image)) {
        state.SkipWithError("SDL and drawmap drew different pictures");
    }
}
BENCHMARK(map_layers_sdl);

const ReportedRatio Speedup({.title = "Eight transparent map layers: SDL's colour-keyed blit over drawmap",
                             .time_of = "map_layers_sdl",
                             .over = "map_layers_drawmap",
                             .goal = Goal::AtLeast,
                             .target = 4});

}  // namespace
}  // namespace zyr
