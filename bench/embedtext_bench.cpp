// A script may expand a string of the longest length made only of codes, so expanding must cost in proportion to it.

#include <benchmark/benchmark.h>

#include <string>

#include "ratios.h"
#include "world/embedtext.h"

namespace zyr {
namespace {

constexpr std::string_view Code = "${V0}";

void expand_codes(benchmark::State& state) {
    std::string codes;
    while (std::ssize(codes) < state.range(0) * 1024) codes += Code;
    for (auto _ : state) {
        std::string text = codes;
        embedtext(text);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * std::ssize(codes));
}

BENCHMARK(expand_codes)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);

const ReportedRatio expansion_ratio(
    {.title = "Expanding 1 MB of codes against 64 KB of them (16 when the cost is linear)",
     .time_of = "expand_codes/1024",
     .over = "expand_codes/64",
     .goal = Goal::AtMost,
     .target = 24});

}  // namespace
}  // namespace zyr
