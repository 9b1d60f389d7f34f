// An editor that floods the link with a line that never ends should cost the player no more than reading as much.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <thread>

#include "editorlink/channel.h"
#include "foundation/file.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/workingfolder.h"
#include "harness/fakeeditor.h"
#include "ratios.h"

namespace zyr {
namespace {

constexpr std::int64_t Megabyte = 1024 * 1024;
constexpr int PatienceMs = 60'000;

std::string flood(const benchmark::State& state) {
    return std::string(state.range(0) * Megabyte, 'x');
}

// Sends the bytes to the channel, and a message after them that must still be answered.
void send_then_ping(benchmark::State& state, const std::string& bytes) {
    const std::string sent = bytes + "ping\n";
    FakeEditor editor;
    Channel channel;
    channel_open_client(channel, editor.socket_path());
    editor.accept();
    for (auto _ : state) {
        std::jthread sender([&] { editor.send_bytes(sent); });
        while (channel_input_line(channel, PatienceMs) != "ping") {
            if (!channel) state.SkipWithError("the channel closed");
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * Megabyte);
}

// One line without end.
void channel_flood(benchmark::State& state) {
    send_then_ping(state, flood(state) + "\n");
}

void file_of_flood_size(benchmark::State& state) {
    const std::string folder = acquiretempdir();
    const std::string file = folder + "flood";
    write_file(file, flood(state));
    for (auto _ : state) benchmark::DoNotOptimize(read_file(file));
    state.SetBytesProcessed(state.iterations() * state.range(0) * Megabyte);
    std::filesystem::remove_all(folder);
}

// Empty lines, each of which is handed out on its own.
void channel_empty_lines(benchmark::State& state) {
    send_then_ping(state, std::string(state.range(0) * Megabyte, '\n'));
}

BENCHMARK(channel_empty_lines)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(channel_flood)->Arg(4)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(file_of_flood_size)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

const ReportedRatio channel_ratios{
    // Most of the time goes into the socket, which the kernel copies through twice.
    {"A 64 MB line without end on the editor channel against reading a file", "channel_flood/64",
     "file_of_flood_size/64", Goal::AtMost, 20},
    {"A flood of 64 MB against one of 4 MB (16 when the cost is linear)", "channel_flood/64", "channel_flood/4",
     Goal::AtMost, 24},
};

}  // namespace
}  // namespace zyr
