// The same loop as a plot script, in Python and in Lua: for i in 1..N, s = (s + i * 3) mod 1000.

#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <cstdio>
#include <string>

#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/locations.h"
#include "gamekit/script.h"
#include "ratios.h"
#include "scripts/interpreter.h"
#include "scripts/runscript.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

constexpr int Turns = 3'000'000;

void script_loop(benchmark::State& state) {
    using namespace zs;
    const Node i = local(0);
    const Node s = local(1);
    const ScopedValue folder(tmpdir, acquiretempdir());
    write_file(tmpdir + "1.zsz", compile({{for_(i, 1, Turns, {set(s, (s + i * 3) % 1000)})}}));
    resetinterpreter();
    while (state.KeepRunning()) {
        if (!start_script(1, triggers::Call)) state.SkipWithError("the script did not start");
        scriptinterpreter();
    }
    resetinterpreter();
    killdir(tmpdir);
}

// The program prints the seconds that its loop took, so that its start-up is not counted.
void time_program(benchmark::State& state, const std::string& command) {
    while (state.KeepRunning()) {
        double seconds = 0;
        FILE* output = popen(command.c_str(), "r");
        if (!output || std::fscanf(output, "%lf", &seconds) != 1) state.SkipWithError("the program did not run");
        if (output) pclose(output);
        state.SetIterationTime(seconds);
    }
}

void python_loop(benchmark::State& state) {
    constexpr std::string_view Program = R"(
import time
def loop():
    s = 0
    for i in range(1, {} + 1): s = (s + i * 3) % 1000
start = time.process_time()
loop()
print(time.process_time() - start))";
    time_program(state, "python3 -c '" + fmt::format(Program, Turns) + "'");
}

void lua_loop(benchmark::State& state) {
    constexpr std::string_view Program = R"(
local start, s = os.clock(), 0
for i = 1, {} do s = (s + i * 3) % 1000 end
print(os.clock() - start))";
    time_program(state, "lua5.4 -e '" + fmt::format(Program, Turns) + "'");
}

BENCHMARK(script_loop)->Unit(benchmark::kMillisecond);
BENCHMARK(python_loop)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(lua_loop)->Unit(benchmark::kMillisecond)->UseManualTime();

const ReportedRatio python_ratio({.title = "A script's loop against Python",
                                  .time_of = "script_loop",
                                  .over = "python_loop",
                                  .goal = Goal::AtMost,
                                  .target = 1});
const ReportedRatio lua_ratio({.title = "A script's loop against Lua",
                               .time_of = "script_loop",
                               .over = "lua_loop",
                               .goal = Goal::AtMost,
                               .target = 4});

}  // namespace
}  // namespace zyr
