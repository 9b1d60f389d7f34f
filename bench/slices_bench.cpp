// A frame of a slice tree (motion, layout, sorting and drawing) should cost the same per slice however many there are.

#include <benchmark/benchmark.h>

#include "graphics/pages.h"
#include "ratios.h"
#include "support/testscreen.h"
#include "ui/slices/drawing.h"
#include "ui/slices/gridslice.h"
#include "ui/slices/motion.h"

namespace zyr {
namespace {

// `side` x `side` children, all on the screen and already in order.
void slice_frame(benchmark::State& state, SliceType parent_type, int side) {
    const TestScreen screen;
    const OwnedSlice parent = new_detached_slice(parent_type);
    parent->set_size({ScreenWidth, ScreenHeight});
    parent->clip = true;
    parent->autosort = AutoSortMode::BottomY;
    if (parent_type == SliceType::Grid) changegridslice(parent.get(), {.rows = side, .cols = side});
    for (int i = 0; i < side * side; ++i) newsliceoftype(SliceType::Rectangle, parent.get())->set_size({2, 2});

    for ([[maybe_unused]] auto frame : state) {
        advanceslice(parent.get());
        drawslice(parent.get(), dpage);
    }
}

BENCHMARK_CAPTURE(slice_frame, container_100, SliceType::Container, 10);
BENCHMARK_CAPTURE(slice_frame, container_10000, SliceType::Container, 100);
BENCHMARK_CAPTURE(slice_frame, grid_100, SliceType::Grid, 10);
BENCHMARK_CAPTURE(slice_frame, grid_10000, SliceType::Grid, 100);

// Linear growth is 100, and quadratic 10,000. The margin is for the processor's caches.
const ReportedRatio container_growth({"A frame of 10,000 slices over one of 100", "slice_frame/container_10000",
                                      "slice_frame/container_100", Goal::AtMost, 200});
const ReportedRatio grid_growth({"A frame of a grid of 10,000 over one of 100", "slice_frame/grid_10000",
                                 "slice_frame/grid_100", Goal::AtMost, 200});

}  // namespace
}  // namespace zyr
