// The real player at work while another process swaps its own folders with a link to somebody else's, as fast as it
// can, or exchanges one with a folder of the user's just as the player has made it, or puts one under a fixed name just
// before the player makes it: nothing where the link leads, and nothing in the user's folder, may change, however the
// race turns out.

#include <fcntl.h>
#include <fmt/core.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/startup.h"
#include "foundation/ownfiles/ownfolder.h"
#include "foundation/util.h"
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

// Moves a folder of the user's, once, to where `where` says, just before the player makes a folder at a path that
// `where` takes: right before its mkdirat, through the seam, so that it lands there every time.
struct Placement {
    std::function<std::optional<fs::path>(const fs::path& made)> where;
    fs::path folder;
    fs::path placed_at;
};
Placement* placement = nullptr;

void place_before_making(slots::FolderStep step, std::string_view path) {
    if (step != slots::FolderStep::Making || !placement || !placement->placed_at.empty()) return;
    const std::optional<fs::path> at = placement->where(fs::path(rtrim(path, "/")).lexically_normal());
    if (at && renameat2(AT_FDCWD, placement->folder.c_str(), AT_FDCWD, at->c_str(), RENAME_NOREPLACE) == 0) {
        placement->placed_at = *at;
    }
}

// One start of the player, as far as a few frames of play, and its end as the program ends, in a process of its own.
// It may stop with a message instead. With a folder to exchange, it exchanges it as `exchange` says, or puts it where
// `placed` says, and tells where.
struct Exchange {
    slots::FolderStep step;
    FolderExchange::Target target;
    fs::path folder;
};
fs::path start_once(const std::string& game, const fs::path& temporary, const std::optional<Exchange>& exchange = {},
                    Placement* placed = nullptr) {
    const fs::path told = fs::absolute("exchanged at");
    fs::remove(told);
    in_own_process([&] {
        setenv("TMPDIR", temporary.c_str(), 1);
        std::optional<FolderExchange> exchanging;
        if (exchange) exchanging.emplace(exchange->step, exchange->target, exchange->folder);
        if (placed) {
            placement = placed;
            slots::own_folder_step = place_before_making;
        }
        try {
            RunningGame(game).wait(3);
        } catch (const ProgramExit&) {
            // It stopped with a message, as it may where a folder of its own was taken: it ended, or its screen waited
            // for a key that the test never presses. Anything else thrown fails the test.
        } catch (const ScriptRanOut&) {
        }
        shut_down(false, 0);
        if (exchanging) std::ofstream(told) << exchanging->exchanged_at().native();
        if (placed) std::ofstream(told) << placed->placed_at.native();
    });
    std::ifstream read(told);
    std::string path;
    std::getline(read, path);
    return path;
}

bool is_working_folder(const fs::path& path) {
    return path.filename().native().starts_with("zyrkante");
}

// The copy of an upgrade is made under a unique name, and takes upgrading.tmp once it holds its record; upgraded.tmp is
// only ever renamed to.
bool makes_the_copy(const fs::path& made) {
    return made.filename().native().starts_with("upgrading.tmp.");
}

struct MadeFolder {
    std::string_view what;
    FolderExchange::Target target;
    bool played_in_place;  // An old game's folder, upgraded on a copy; else an archive, unpacked into playing.tmp.
};

const MadeFolder MadeFolders[] = {
    {"the working folder", is_working_folder, false},
    {"playing.tmp", [](const fs::path& path) { return path.filename() == "playing.tmp"; }, false},
    {"the copy of an upgrade", [](const fs::path& path) { return makes_the_copy(path); }, true},
};

// A game's files, without what stands under the names of the player's own copies.
std::map<std::string, std::string> game_files(const fs::path& folder) {
    std::map<std::string, std::string> files = files_below(folder.native());
    std::erase_if(files, [](const auto& file) { return file.first.find(".tmp/") != std::string::npos; });
    return files;
}

// An old game's folder, its files, and the files that it has once it is upgraded.
struct OldGame {
    fs::path folder;
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> upgraded_files;
};
OldGame old_game_and_its_upgrade() {
    OldGame game{.folder = fs::absolute("old.rpgdir")};
    GameBuilder().map({"@.."}).oldest_format().write_folder(game.folder.native());
    fs::copy(game.folder, "upgraded.rpgdir");
    fs::create_directory("tmp");
    start_once(fs::absolute("upgraded.rpgdir"), fs::absolute("tmp"));
    game.files = game_files(game.folder);
    game.upgraded_files = game_files("upgraded.rpgdir");
    return game;
}

// What a folder holds, and what it is, but the folder's own time, which a rename of it changes.
std::map<std::string, std::string> entries_of(const fs::path& folder) {
    std::map<std::string, std::string> state = folder_state(folder);
    state.erase(".");
    return state;
}

// One trial's place: its folder for temporary files, and the game that it plays, an old game's folder played in place
// or else an archive.
struct Trial {
    fs::path here;
    fs::path temporary;
    fs::path game;
    std::string played;
};
Trial begin_trial(std::string_view what, bool played_in_place, const fs::path& old_game) {
    Trial trial{.here = fs::absolute(what)};
    trial.temporary = trial.here / "tmp";
    fs::create_directories(trial.temporary);
    trial.game = trial.here / "game.rpgdir";
    if (played_in_place) fs::copy(old_game, trial.game);
    trial.played = played_in_place ? trial.game.native() : write_game(trial.here);
    return trial;
}

// The user's folder at `at` holds what it held, after the raced start and after one more, and a game played in place
// ends old or upgraded.
void expect_left_as_it_was(const Trial& trial, const fs::path& at, const std::map<std::string, std::string>& before,
                           bool played_in_place, const OldGame& old) {
    EXPECT_EQ(entries_of(at), before);
    start_once(trial.played, trial.temporary);
    EXPECT_EQ(entries_of(at), before) << "after one more start";
    if (!played_in_place) return;
    const auto files = game_files(trial.game);
    EXPECT_TRUE(files == old.files || files == old.upgraded_files);
}

// A folder of the user's, put just where the player has made one of its own: the player leaves it as it is, plays or
// stops with a message, and one more start leaves the game old or upgraded.
TEST(HostileRaces, AFolderOfTheUsersExchangedForOneJustMadeIsLeftAsItWas) {
    const OldGame old = old_game_and_its_upgrade();
    ASSERT_NE(old.files, old.upgraded_files);

    for (const MadeFolder& made : MadeFolders) {
        SCOPED_TRACE(made.what);
        const Trial trial = begin_trial(made.what, made.played_in_place, old.folder);
        const fs::path witness = make_witness(trial.here / "witness");
        const auto before = entries_of(witness);

        const fs::path at =
            start_once(trial.played, trial.temporary, Exchange{slots::FolderStep::Made, made.target, witness});
        ASSERT_FALSE(at.empty()) << "nothing exchanged";
        expect_left_as_it_was(trial, at, before, made.played_in_place, old);
    }
}

// A real, flat, private folder of the user's.
fs::path make_flat_folder(const fs::path& folder) {
    constexpr int Entries = 30;
    for (int entry = 0; entry < Entries; ++entry) {
        make_file((folder / fmt::format("entry{}.lmp", entry)).native(), fmt::format("the user's entry {}", entry));
    }
    fs::permissions(folder, fs::perms::owner_all);
    return folder;
}

struct FixedName {
    std::string_view what;
    // Where the folder goes, for the path that the player is about to make.
    std::optional<fs::path> (*where)(const fs::path& made);
    bool played_in_place;
};

const FixedName FixedNames[] = {
    {"playing.tmp",
     [](const fs::path& made) { return made.filename() == "playing.tmp" ? std::optional(made) : std::nullopt; }, false},
    {"upgrading.tmp",
     [](const fs::path& made) {
         return makes_the_copy(made) ? std::optional(made.parent_path() / "upgrading.tmp") : std::nullopt;
     },
     true},
    {"upgraded.tmp",
     [](const fs::path& made) {
         return makes_the_copy(made) ? std::optional(made.parent_path() / "upgraded.tmp") : std::nullopt;
     },
     true},
    {"the unique name of the copy",
     [](const fs::path& made) { return makes_the_copy(made) ? std::optional(made) : std::nullopt; }, true},
};

// A folder of the user's put under a fixed name of the player's just before the player makes the folder that takes it
// is never taken for a leftover of the player's: it keeps every entry, through one more start, and the game ends old or
// upgraded.
TEST(HostileRaces, AFolderOfTheUsersPutUnderAFixedNameJustBeforeItIsMadeKeepsEveryEntry) {
    const OldGame old = old_game_and_its_upgrade();
    ASSERT_NE(old.files, old.upgraded_files);

    for (const FixedName& fixed : FixedNames) {
        SCOPED_TRACE(fixed.what);
        const Trial trial = begin_trial(fixed.what, fixed.played_in_place, old.folder);
        const fs::path mine = make_flat_folder(trial.here / "mine");
        const auto before = entries_of(mine);

        Placement placed{.where = fixed.where, .folder = mine};
        const fs::path at = start_once(trial.played, trial.temporary, std::nullopt, &placed);
        ASSERT_FALSE(at.empty()) << "nothing put in place";
        expect_left_as_it_was(trial, at, before, fixed.played_in_place, old);
    }
}

// Another process exchanges the finished copy's new name with a folder of the user's right after the rename, and later
// gives the two names back, as one that swaps them over and over leaves them. The copy that could not be finished is
// left whole, with its record, so that the next start finishes it: the game ends upgraded, and the user's folder keeps
// every entry.
TEST(HostileRaces, AFinishedCopyWhoseNameWasExchangedAndGivenBackIsFinishedByTheNextStart) {
    const OldGame old = old_game_and_its_upgrade();
    ASSERT_NE(old.files, old.upgraded_files);
    const Trial trial = begin_trial("exchanged back", true, old.folder);
    const fs::path mine = make_flat_folder(trial.here / "mine");
    const auto before = entries_of(mine);

    const auto is_finished_copy = [](const fs::path& path) { return path.filename() == "upgraded.tmp"; };
    const fs::path at =
        start_once(trial.played, trial.temporary, Exchange{slots::FolderStep::Renamed, is_finished_copy, mine});
    ASSERT_EQ(at, trial.game / "upgraded.tmp") << "nothing exchanged";
    EXPECT_EQ(game_files(trial.game), old.files);
    ASSERT_EQ(renameat2(AT_FDCWD, mine.c_str(), AT_FDCWD, at.c_str(), RENAME_EXCHANGE), 0);

    start_once(trial.played, trial.temporary);
    EXPECT_EQ(game_files(trial.game), old.upgraded_files);
    EXPECT_FALSE(fs::exists(fs::symlink_status(at)));
    EXPECT_EQ(entries_of(mine), before);
}

}  // namespace
}  // namespace zyr
