// The real player at work while another process swaps its own folders with a link to somebody else's, as fast as it
// can, or exchanges one with a folder of the user's just as the player has made it: nothing where the link leads, and
// nothing in the user's folder, may change, however the race turns out.

#include <fmt/core.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "app/startup.h"
#include "foundation/ownfiles/ownfolder.h"
#include "gamekit/gamebuilder.h"
#include "harness/program.h"
#include "harness/testgame.h"
#include "support/linkrace.h"
#include "support/testfiles.h"
#include "support/testscreen.h"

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

// One start of the player, as far as a few frames of play, and its end as the program ends, in a process of its own.
// It may stop with a message instead. With a folder to exchange, it exchanges it as `exchange` says, and tells where.
struct Exchange {
    slots::FolderStep step;
    FolderExchange::Target target;
    fs::path folder;
};
fs::path start_once(const std::string& game, const fs::path& temporary, const std::optional<Exchange>& exchange = {}) {
    const fs::path told = fs::absolute("exchanged at");
    fs::remove(told);
    in_own_process([&] {
        setenv("TMPDIR", temporary.c_str(), 1);
        std::optional<FolderExchange> exchanging;
        if (exchange) exchanging.emplace(exchange->step, exchange->target, exchange->folder);
        try {
            RunningGame(game).wait(3);
        } catch (const ProgramExit&) {
            // It stopped with a message, as it may where a folder of its own was taken: it ended, or its screen waited
            // for a key that the test never presses. Anything else thrown fails the test.
        } catch (const ScriptRanOut&) {
        }
        shut_down(false, 0);
        if (exchanging) std::ofstream(told) << exchanging->exchanged_at().native();
    });
    std::ifstream read(told);
    std::string path;
    std::getline(read, path);
    return path;
}

bool is_working_folder(const fs::path& path) {
    return path.filename().native().starts_with("zyrkante");
}

struct MadeFolder {
    std::string_view what;
    FolderExchange::Target target;
    bool played_in_place;  // An old game's folder, upgraded on a copy; else an archive, unpacked into playing.tmp.
};

const MadeFolder MadeFolders[] = {
    {"the working folder", is_working_folder, false},
    {"playing.tmp", [](const fs::path& path) { return path.filename() == "playing.tmp"; }, false},
    {"upgrading.tmp", [](const fs::path& path) { return path.filename() == "upgrading.tmp"; }, true},
};

// A game's files, without what stands under the names of the player's own copies.
std::map<std::string, std::string> game_files(const fs::path& folder) {
    std::map<std::string, std::string> files = files_below(folder.native());
    std::erase_if(files, [](const auto& file) { return file.first.find(".tmp/") != std::string::npos; });
    return files;
}

// A folder of the user's, put just where the player has made one of its own: the player leaves it as it is, plays or
// stops with a message, and one more start leaves the game old or upgraded.
TEST(HostileRaces, AFolderOfTheUsersExchangedForOneJustMadeIsLeftAsItWas) {
    const fs::path old_game = fs::absolute("old.rpgdir");
    GameBuilder().map({"@.."}).oldest_format().write_folder(old_game.native());
    fs::copy(old_game, "upgraded.rpgdir");
    fs::create_directory("tmp");
    start_once(fs::absolute("upgraded.rpgdir"), fs::absolute("tmp"));
    const auto old_files = game_files(old_game);
    const auto upgraded_files = game_files("upgraded.rpgdir");
    ASSERT_NE(old_files, upgraded_files);

    for (const MadeFolder& made : MadeFolders) {
        SCOPED_TRACE(made.what);
        const fs::path here = fs::absolute(made.what);
        const fs::path temporary = here / "tmp";
        fs::create_directories(temporary);
        const fs::path witness = make_witness(here / "witness");
        auto before = folder_state(witness);
        before.erase(".");  // The folder itself is renamed, which changes its time.
        const fs::path game = here / "game.rpgdir";
        if (made.played_in_place) fs::copy(old_game, game);
        const std::string played = made.played_in_place ? game.native() : write_game(here);

        const fs::path at = start_once(played, temporary, Exchange{slots::FolderStep::Made, made.target, witness});
        ASSERT_FALSE(at.empty()) << "nothing exchanged";
        auto after = folder_state(at);
        after.erase(".");
        EXPECT_EQ(after, before);
        start_once(played, temporary);
        after = folder_state(at);
        after.erase(".");
        EXPECT_EQ(after, before) << "after one more start";
        if (made.played_in_place) {
            const auto files = game_files(game);
            EXPECT_TRUE(files == old_files || files == upgraded_files);
        }
    }
}

}  // namespace
}  // namespace zyr
