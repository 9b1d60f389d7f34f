// Unlumping a game should cost little more than copying it.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/lumpfile.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/ownfolder.h"
#include "foundation/ownfiles/removal.h"
#include "foundation/ownfiles/workingfolder.h"
#include "ratios.h"

namespace zyr {
namespace {

// An archive of 50 MB in a temporary folder.
class LargeGame {
public:
    // Writes 100 lumps of 512 KB, which makes 50 MB, and packs them. Each is filled with its own
    // number, 0 to 99, so no two are alike.
    LargeGame() {
        constexpr int Lumps = 100;
        constexpr int LumpSize = 512 * 1024;
        std::vector<std::string> names;
        for (int index = 0; index < Lumps; ++index) {
            names.push_back("game." + std::to_string(index));
            write_file(folder_ + names.back(), std::string(LumpSize, static_cast<char>(index)));
        }
        lumpfiles(names, archive(), folder_);
    }
    ~LargeGame() { std::filesystem::remove_all(folder_); }

    std::string archive() const { return folder_ + "game.rpg"; }

    // Clears the output of the iteration before with the clock stopped, so that only the unlumping
    // or the copying is timed. The copy needs this too: copy_file() fails if its target exists.
    std::string empty_folder(benchmark::State& state) const {
        state.PauseTiming();
        std::string output = folder_ + "out/";
        remove_tree(OwnName(output));
        make_own_folder(OwnName(output));  // Held, as the player holds the folder that it unlumps a game into.
        state.ResumeTiming();
        return output;
    }

private:
    // Made before the body of the constructor runs, which writes into it.
    std::string folder_ = acquiretempdir();
};

void unlump_archive(benchmark::State& state) {
    // Writing the archive is not timed, as it is done before the loop.
    const LargeGame game;
    while (state.KeepRunning()) unlump(game.archive(), game.empty_folder(state));
}

void copy_archive(benchmark::State& state) {
    const LargeGame game;
    while (state.KeepRunning()) std::filesystem::copy_file(game.archive(), game.empty_folder(state) + "copy.rpg");
}

BENCHMARK(unlump_archive)->Unit(benchmark::kMillisecond);
BENCHMARK(copy_archive)->Unit(benchmark::kMillisecond);

// At 1.5, unlumping may take half as long again as the copy of the same archive.
const ReportedRatio unlump_ratio({.title = "Unlumping 50 MB against a plain copy",
                                  .time_of = "unlump_archive",
                                  .over = "copy_archive",
                                  .goal = Goal::AtMost,
                                  .target = 1.5});

}  // namespace
}  // namespace zyr
