// The check that a script's nodes form a tree is made each time a script is read, so it must cost little beside that.

#include <benchmark/benchmark.h>

#include "foundation/file.h"
#include "foundation/globals.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/removal.h"
#include "foundation/ownfiles/workingfolder.h"
#include "gamekit/script.h"
#include "ratios.h"
#include "scripts/scriptfile.h"
#include "scripts/scripttree.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

// As large as the loader takes: statements of a few nodes each, in nested blocks.
zs::Script largest_script() {
    using namespace zs;
    constexpr int Blocks = 60;
    constexpr int StatementsPerBlock = 20;
    Block body;
    for (int block = 0; block < Blocks; ++block) {
        Block statements;
        for (int line = 0; line < StatementsPerBlock; ++line) {
            statements.push_back(if_(local(0) > line, {set(local(1), local(1) + line * 3)}));
        }
        body.push_back(while_(local(2) < block, {do_(std::move(statements))}));
    }
    return {std::move(body)};
}

void read_largest_script(benchmark::State& state) {
    const ScopedValue folder(tmpdir, acquiretempdir());
    write_file(tmpdir + "1.zsz", zs::compile(largest_script()));
    for (auto _ : state) {
        if (!read_script_file(1)) state.SkipWithError("the script was not read");
    }
    killdir(OwnName(tmpdir));
}

void check_largest_script(benchmark::State& state) {
    const ScopedValue folder(tmpdir, acquiretempdir());
    write_file(tmpdir + "1.zsz", zs::compile(largest_script()));
    const std::optional<ScriptData> script = read_script_file(1);
    state.counters["words"] = script ? script->size() : 0;
    for (auto _ : state) benchmark::DoNotOptimize(node_inside_itself(script->code));
    killdir(OwnName(tmpdir));
}

BENCHMARK(read_largest_script)->Unit(benchmark::kMicrosecond);
BENCHMARK(check_largest_script)->Unit(benchmark::kMicrosecond);

const ReportedRatio tree_check_ratio(
    {.title = "Checking that a script is a tree against reading it, which includes that",
     .time_of = "check_largest_script",
     .over = "read_largest_script",
     .goal = Goal::AtMost,
     .target = 0.5});

}  // namespace
}  // namespace zyr
