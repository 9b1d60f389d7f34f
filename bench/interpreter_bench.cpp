// The same programs as plot scripts, in Python and in Lua:
// - the loop: for i in 1..N, s = (s + i * 3) mod 1000;
// - calls: the naive recursive Fibonacci of 25;
// - commands: a loop that reads and sets tags and global variables, which the others keep in arrays.

#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "gamekit/script.h"
#include "playedgame.h"
#include "ratios.h"
#include "scripts/interpreter.h"
#include "scripts/runscript.h"
#include "state/currentmap.h"

namespace zyr {
namespace {

constexpr int Turns = 3'000'000;

// Worked out naively, this takes 242,785 calls, for a result of 75,025.
constexpr int Fibonacci = 25;
constexpr int CommandTurns = 300'000;

// Script 1 is the one that is timed, in a game that is played as the player plays it, on a map with `npcs` NPCs. They
// stand in rows, and have no conditions but the one that every NPC without a one-time tag has: that tag 1000 is off.
void time_scripts(benchmark::State& state, const std::vector<zs::Block>& scripts, int npcs = 0) {
    constexpr int NpcsInARow = 20;
    Rows rows{"@"};
    // With 300 NPCs this adds 15 full rows below the first. With 45 it would add rows of 20, 20
    // and 5.
    for (int placed = 0; placed < npcs; placed += NpcsInARow) {
        rows.push_back(std::string(std::min(NpcsInARow, npcs - placed), '0'));
    }
    TestGame game;
    game.map(rows);
    // Scripts are numbered from 1 in the order of the list, which is how script_calls() can call
    // its second one as 2.
    for (std::size_t id = 1; id <= scripts.size(); ++id) game.script(static_cast<int>(id), scripts[id - 1]);
    PlayedGame played(game);
    // A run whose NPCs are missing would be timed under the name of a full map, so it is stopped
    // here.
    if (std::ranges::count_if(state::npc, &NPCInst::visible) != npcs) state.SkipWithError("the NPCs are not shown");
    while (state.KeepRunning()) {
        if (!start_script(1, triggers::Call)) state.SkipWithError("the script did not start");
        scriptinterpreter();
    }
}

void script_loop(benchmark::State& state) {
    using namespace zs;
    const Node i = local(0);
    const Node s = local(1);
    time_scripts(state, {{for_(i, 1, Turns, {set(s, (s + i * 3) % 1000)})}});
}

void script_calls(benchmark::State& state) {
    using namespace zs;
    // Script 1 only asks for the Fibonacci number. Script 2 works it out, and calls itself twice
    // for each n from 2 up.
    const Node n = arg(0);
    time_scripts(state, {{set(local(0), call(2, Fibonacci))},
                         {if_(n < 2, {return_(n)}, {return_(call(2, n - 1) + call(2, n - 2))})}});
}

void script_commands(benchmark::State& state, int npcs) {
    using namespace zs;
    const Node i = local(0);
    const Node variable = local(1);
    // The tags are 2 to 1001. From turn 1001 on, CheckTag reads what was set 1000 turns before:
    // turn 1003 finds tag 5 on, as turn 3 set it, and adds 1 to variable 3. Among them is tag
    // 1000, on which the NPCs depend: turn 1998 sets it on, and turn 2998 off again.
    const Node tag = local(2);
    // As the others do, each is worked out once a turn.
    time_scripts(state,
                 {{for_(i, 1, CommandTurns,
                        {
                            set(variable, i % 100),
                            set(tag, 2 + i % 1000),
                            cmd(Cmd::WriteGlobal, variable, cmd(Cmd::ReadGlobal, variable) + cmd(Cmd::CheckTag, tag)),
                            cmd(Cmd::SetTag, tag, i % 3 == 0),
                        })}},
                 npcs);
}

// The program prints the seconds that its loop took, so that its start-up is not counted.
void time_program(benchmark::State& state, const std::string& command) {
    while (state.KeepRunning()) {
        double seconds = 0;
        FILE* output = popen(command.c_str(), "r");
        // A program that is not installed prints no number, so fscanf() does not return 1. popen()
        // itself succeeds even then, as it only starts a shell.
        if (!output || std::fscanf(output, "%lf", &seconds) != 1) state.SkipWithError("the program did not run");
        // Waits for the program to end, so no two of them run at once.
        if (output) pclose(output);
        // This counts only for benchmarks registered with UseManualTime(). Without that, the time
        // of the whole process would be reported, start-up included.
        state.SetIterationTime(seconds);
    }
}

void python_loop(benchmark::State& state) {
    // The shell gets the program in single quotes, so it must not contain one. The loop is a
    // function because Python reaches a function's variables faster than global ones, and range()
    // stops before its end, hence the + 1.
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
    // Lua's loop includes its limit, so Turns needs no + 1 here. Like Python's clock, os.clock()
    // counts processor time.
    constexpr std::string_view Program = R"(
local start, s = os.clock(), 0
for i = 1, {} do s = (s + i * 3) % 1000 end
print(os.clock() - start))";
    time_program(state, "lua5.4 -e '" + fmt::format(Program, Turns) + "'");
}

void python_calls(benchmark::State& state) {
    constexpr std::string_view Program = R"(
import time
def fib(n): return n if n < 2 else fib(n - 1) + fib(n - 2)
start = time.process_time()
fib({})
print(time.process_time() - start))";
    time_program(state, "python3 -c '" + fmt::format(Program, Fibonacci) + "'");
}

void lua_calls(benchmark::State& state) {
    constexpr std::string_view Program = R"(
local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end
local start = os.clock()
fib({})
print(os.clock() - start))";
    time_program(state, "lua5.4 -e '" + fmt::format(Program, Fibonacci) + "'");
}

void python_commands(benchmark::State& state) {
    constexpr std::string_view Program = R"(
import time
def loop():
    tags, globals = [False] * 2048, [0] * 4096
    for i in range(1, {} + 1):
        g, t = i % 100, 2 + i % 1000
        globals[g] = globals[g] + (1 if tags[t] else 0)
        tags[t] = i % 3 == 0
start = time.process_time()
loop()
print(time.process_time() - start))";
    time_program(state, "python3 -c '" + fmt::format(Program, CommandTurns) + "'");
}

void lua_commands(benchmark::State& state) {
    // fmt turns each doubled brace into a single one. The variables start at 0 because Lua cannot
    // add to nil, while a tag that is not yet set may stay nil, which counts as false.
    constexpr std::string_view Program = R"(
local tags, globals = {{}}, {{}}
for k = 0, 4095 do globals[k] = 0 end
local start = os.clock()
for i = 1, {} do
    local g, t = i % 100, 2 + i % 1000
    globals[g] = globals[g] + (tags[t] and 1 or 0)
    tags[t] = i % 3 == 0
end
print(os.clock() - start))";
    time_program(state, "lua5.4 -e '" + fmt::format(Program, CommandTurns) + "'");
}

BENCHMARK(script_loop)->Unit(benchmark::kMillisecond);
BENCHMARK(python_loop)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(lua_loop)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(script_calls)->Unit(benchmark::kMillisecond);
BENCHMARK(python_calls)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(lua_calls)->Unit(benchmark::kMillisecond)->UseManualTime();
// Function and case are joined as script_commands/empty_map, and the table must spell them so:
// print_ratios() leaves out a ratio whose benchmarks it does not find.
BENCHMARK_CAPTURE(script_commands, empty_map, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(script_commands, npcs_300, NPCSlotCount)->Unit(benchmark::kMillisecond);
BENCHMARK(python_commands)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(lua_commands)->Unit(benchmark::kMillisecond)->UseManualTime();

const ReportedRatio script_ratios{
    {"A script's loop against Python", "script_loop", "python_loop", Goal::AtMost, 1},
    {"A script's loop against Lua", "script_loop", "lua_loop", Goal::AtMost, 3},
    {"A script's calls against Python", "script_calls", "python_calls", Goal::AtMost, 4},
    {"A script's calls against Lua", "script_calls", "lua_calls", Goal::AtMost, 8},
    {"A script's commands against Python", "script_commands/empty_map", "python_commands", Goal::AtMost, 1},
    {"A script's commands against Lua", "script_commands/empty_map", "lua_commands", Goal::AtMost, 3},
    {"A script's commands among 300 NPCs against Lua", "script_commands/npcs_300", "lua_commands", Goal::AtMost, 4.5},
    {"A script's commands among 300 NPCs against an empty map", "script_commands/npcs_300", "script_commands/empty_map",
     Goal::AtMost, 1.5},
};

}  // namespace
}  // namespace zyr
