// A whole frame of map mode at its busiest: eight layers, 300 walking NPCs and a text box.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <random>

#include "graphics/pacing.h"
#include "harness/testgame.h"
#include "playedgame.h"
#include "ratios.h"
#include "state/currentmap.h"
#include "world/textbox.h"

namespace zyr {
namespace {

constexpr XYPair MapSize{30, 21};
constexpr int TileCount = 15;

// Half of the pixels are clear, in runs of one to four, as in the layers that SDL is timed on.
Drawing speckled_tile(std::mt19937& random) {
    Drawing tile(TilePixels);
    bool clear = false;
    for (int pixel = 0; pixel < TileSize * TileSize; clear = !clear) {
        const int color = clear ? 0 : static_cast<int>(1 + random() % 255);
        for (auto run = 1 + random() % 4; run > 0; --run, ++pixel)
            tile.set({pixel % TileSize, pixel / TileSize}, color);
    }
    return tile;
}

// The NPCs march round a wrapping map in rows, a tile apart, so that none ever has to stop. The leader has his own row.
TestGame busy_game() {
    std::mt19937 random;
    std::vector<Drawing> tiles(TileCount + 1);
    std::ranges::generate(tiles, [&] { return speckled_tile(random); });

    TestGame game;
    game.tileset(0, tiles).textbox(1, Rows(8, std::string(38, 'w')));
    game.map({"@"}).map_word(GMap::EdgeMode, EdgeMode::Wrap);
    for (int layer = 0; layer < MaxMapLayers; ++layer) {
        Rows rows(MapSize.y, std::string(MapSize.x, ' '));
        for (std::string& row : rows)
            std::ranges::generate(row, [&] { return "123456789abcdef"[random() % TileCount]; });
        game.layer(layer, rows);
    }
    game.npc(0, [](NPCType& npc) { npc.movetype = NPCMoveType::Pace; });
    for (int slot = 0; slot < NPCSlotCount; ++slot) {
        game.place_npc(0, {slot * 2 % MapSize.x, 1 + slot * 2 / MapSize.x}, DirectionCode::Right);
    }
    return game;
}

void busy_map_frame(benchmark::State& state) {
    PlayedGame played(busy_game());
    RunningGame& game = played.running();
    game.screen.set_patience(std::numeric_limits<int>::max());
    loadsay(1);
    game.wait(10);
    enable_speed_control(false);
    const NPCInstances before = state::npc;
    game.wait();
    const bool all_walk = std::ranges::equal(before, state::npc, std::not_equal_to(), &NPCInst::x, &NPCInst::x);
    if (!all_walk || !state::txt.fully_shown) state.SkipWithError("the scene is not as busy as it should be");

    for ([[maybe_unused]] auto frame : state) game.wait();
    enable_speed_control(true);
}
BENCHMARK(busy_map_frame);

const ReportedRatio FrameCost({.title = "A whole busy map frame over SDL's blit of its eight layers",
                               .time_of = "busy_map_frame",
                               .over = "map_layers_sdl",
                               .goal = Goal::AtMost,
                               .target = 3});

}  // namespace
}  // namespace zyr
