// The real player at work while another process swaps its own folders with a link to somebody else's, as fast as it
// can: nothing where the link leads may change, however the race turns out.

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "gamekit/gamebuilder.h"
#include "harness/program.h"
#include "support/linkrace.h"

namespace zyr {
namespace {

namespace fs = std::filesystem;

constexpr int Tries = 20;

struct RacedFolder {
    std::string_view what;
    std::optional<fs::path> (*find)(const fs::path& temporary);
};

const RacedFolder RacedFolders[] = {
    {"the working folder", working_folder_in},
    {"playing.tmp",
     [](const fs::path& temporary) -> std::optional<fs::path> {
         const std::optional<fs::path> working = working_folder_in(temporary);
         if (!working || !fs::exists(fs::symlink_status(*working / "playing.tmp"))) return std::nullopt;
         return *working / "playing.tmp";
     }},
};

// An archive is unpacked into playing.tmp, and its scripts, map state and copies of records go to the working folder.
std::string write_game(const fs::path& folder) {
    return GameBuilder()
        .map({"@.."})
        .script(1, {zs::cmd(zs::Cmd::SaveInSlot, 1)})
        .word(Gen::NewGameScript, 1)
        .write_archive((folder / "quest.rpg").native());
}

TEST(HostileRaces, AFolderOfThePlayersSwappedWithALinkLeavesWhatItLeadsToAlone) {
    KeyRecording().idle(3).hold(Key::Right, 2).idle(2).quit().write("keys");
    const std::string keys = fs::absolute("keys");
    for (const RacedFolder& raced : RacedFolders) {
        long swaps = 0;
        for (int attempt = 0; attempt < Tries; ++attempt) {
            const fs::path here = fs::absolute(fmt::format("{} {}", raced.what, attempt));
            const fs::path temporary = here / "tmp";
            fs::create_directories(temporary);
            const fs::path witness = make_witness(here / "witness");
            const auto before = folder_state(witness);
            const std::string game = write_game(here);
            fs::current_path(here);
            {
                Program player({"-autotest", "-replayinput", keys, game}, {.environment = {{"TMPDIR", temporary}}});
                const LinkRace race([&] { return raced.find(temporary); }, witness, here / "den");
                player.exit_code();
                swaps += race.swaps();
            }
            fs::current_path(here.parent_path());
            EXPECT_EQ(folder_state(witness), before) << raced.what << ", try " << attempt;
        }
        EXPECT_GT(swaps, 0) << "nothing swapped " << raced.what;
    }
}

}  // namespace
}  // namespace zyr
