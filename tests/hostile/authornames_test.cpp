// An author's files beside a game played in place, and beside its saves, called like the player's temporary files of
// today or of earlier versions. None of them is the player's to remove: only a file of its unique temporary spelling,
// that nobody holds, goes.

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "foundation/ownfiles/descriptors.h"
#include "foundation/ownfiles/temporarynames.h"
#include "foundation/paths.h"
#include "gamekit/gamebuilder.h"
#include "harness/program.h"
#include "hostile/furnishedgame.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

namespace fs = std::filesystem;

const std::string AuthorsBytes = "an author's own";

// Files that an author keeps beside a game whose archinym is "lantern": each "NAME.tmp" stands beside its NAME, which
// is one of the game's lumps where it has one. Then the names under which earlier versions wrote their temporary files.
const std::vector<std::string> AuthorsNames = {"lantern.txt",
                                               "lantern.txt.tmp",
                                               "lantern.bak",
                                               "lantern.bak.tmp",
                                               "lantern.gen.tmp",
                                               "lantern.dt0.tmp",
                                               "lantern.mas.tmp",
                                               "LANTERN.GEN.tmp",
                                               "1.c",
                                               "1.c.tmp",
                                               "100.t",
                                               "100.t.tmp",
                                               "7.x",
                                               "7.x.tmp",
                                               "archinym.lmp.tmp",
                                               "lantern.gen.resize.tmp",
                                               "archinym.lmp.4711-2.tmp",
                                               "__testwrite.4711-1.tmp",
                                               "notes.tmp",
                                               "readme.txt.tmp",
                                               "report.2024-06.tmp",
                                               "NOTES.TMP"};
// In the saves folder: beside the slot that the game's script saves, beside a slot of the author's, and alone.
const std::vector<std::string> AuthorsSaves = {"0.rsav.tmp", "5.rsav", "5.rsav.tmp", "7.rsav.tmp", "1.rsav.4711-3.tmp"};

// What stands at one of the names that the upgrade gives its folders.
struct FixedNamePlant {
    std::string_view what;
    void (*plant)(const fs::path& game, const fs::path& at);
};

const FixedNamePlant FixedNamePlants[] = {
    {"a plain file", [](const fs::path&, const fs::path& at) { make_file(at.native(), AuthorsBytes); }},
    {"a link to a file of the author's",
     [](const fs::path& game, const fs::path& at) {
         make_file((game / "linked.txt").native(), AuthorsBytes);
         fs::create_symlink("linked.txt", at);
     }},
    {"a file with two names",
     [](const fs::path& game, const fs::path& at) {
         make_file((game / "draft.txt").native(), AuthorsBytes);
         fs::create_hard_link(game / "draft.txt", at);
     }},
    {"a folder that holds a file named like the upgrade's record",
     [](const fs::path&, const fs::path& at) {
         make_file((at / "upgrade.record").native(), "files of an upgrade\nend\n");
         make_file((at / "notes.txt").native(), AuthorsBytes);
         make_file((at / "sub/deep.txt").native(), AuthorsBytes);
     }},
    {"a private folder of the user's",
     [](const fs::path&, const fs::path& at) {
         for (int file = 0; file < 5; ++file) make_file((at / fmt::format("page{}.txt", file)).native(), AuthorsBytes);
         fs::permissions(at, fs::perms::owner_all);
     }},
};

// A name of the player's unique spelling, as a player that was killed leaves it: a file that nobody holds.
std::string players_leftover(const fs::path& folder, std::string_view beside) {
    const fs::path path = folder / unique_temporary_spelling(beside);
    make_file(path.native(), "left by a player that was killed");
    return path;
}

// The two games, current and old, whose script saves in the first slot, and the keys that play each a while.
struct Games {
    std::string current;
    std::string old;
};
Games write_games() {
    const GameBuilder builder = game_that_saves_at_once().archinym("lantern");
    KeyRecording().press(Key::Enter, 3).idle(4).quit().write("keys");
    return {GameBuilder(builder).write_folder("current.rpgdir"),
            GameBuilder(builder).oldest_format().write_folder("old.rpgdir")};
}

// Plays a copy of the game in place, in its own folder `here`, with the author's files planted in the game's folder
// and its saves folder, the player's leftovers beside them, and whatever `at_fixed_name` puts at one of the upgrade's
// names. Every file of the author's must stay as it was. Where nothing stands at the upgrade's names, the game must
// play and save, and the player's leftovers go, but for the one that another player still holds.
void expect_authors_files_survive(const std::string& game_source, const fs::path& here, const std::string& story,
                                  const std::function<void(const fs::path& game)>& at_fixed_name = {}) {
    const fs::path game = here / "quest.rpgdir";
    const fs::path saves = here / "quest.saves";
    fs::create_directories(saves);
    fs::copy(game_source, game);

    std::map<fs::path, std::string> authors;
    const auto keep = [&](const fs::path& path) { authors[path] = what_stands(path); };
    for (const std::string& name : AuthorsNames) {
        if (!fs::exists(game / name)) make_file((game / name).native(), AuthorsBytes);
        keep(game / name);
    }
    for (const std::string& name : AuthorsSaves) {
        make_file((saves / name).native(), AuthorsBytes);
        keep(saves / name);
    }
    if (at_fixed_name) {
        at_fixed_name(game);
        for (const char* name : {"upgrading.tmp", "upgraded.tmp"}) {
            if (fs::exists(fs::symlink_status(game / name))) keep(game / name);
        }
    }
    const std::vector<std::string> leftovers = {players_leftover(game, "lantern.gen"),
                                                players_leftover(game, "__testwrite"),
                                                players_leftover(saves, "0.rsav")};
    // Another player is still writing this one.
    const std::string held = players_leftover(game, "lantern.mas");
    const Descriptor writer(open(held.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(flock(writer.get(), LOCK_EX), 0);
    keep(held);

    const ProgramRun run = run_program({"-autotest", "-replayinput", absolute_path("keys"), game.native()},
                                       {.output_file = (here / "output.txt").native()});
    for (const auto& [path, before] : authors) EXPECT_EQ(what_stands(path), before) << story << ": " << path;
    if (at_fixed_name) return;  // An old game may then stop instead.
    EXPECT_EQ(run.exit_code, 0) << story << "\n" << run.output;
    EXPECT_TRUE(fs::is_regular_file(saves / "0.rsav")) << story << "\n" << run.output;
    for (const std::string& leftover : leftovers) EXPECT_FALSE(fs::exists(leftover)) << story << ": " << leftover;
}

TEST(HostileAuthorNames, AllSurviveAPlayInPlaceAndOnlyThePlayersOwnLeftoversGo) {
    const Games games = write_games();
    expect_authors_files_survive(games.current, fs::absolute("current"), "a current game");
    expect_authors_files_survive(games.old, fs::absolute("old"), "an old game");
}

// What stands at one of the upgrade's names stays too, whatever it is, and an old game that needs the name may stop.
TEST(HostileAuthorNames, WhatStandsAtTheUpgradesNamesSurvivesAPlay) {
    const Games games = write_games();
    int run = 0;
    for (const FixedNamePlant& plant : FixedNamePlants) {
        for (const std::string_view name : {"upgrading.tmp", "upgraded.tmp"}) {
            for (const bool old : {false, true}) {
                const std::string story =
                    fmt::format("{} game with {} at {}", old ? "an old" : "a current", plant.what, name);
                expect_authors_files_survive(old ? games.old : games.current, fs::absolute(fmt::format("run{}", run++)),
                                             story, [&](const fs::path& game) { plant.plant(game, game / name); });
            }
        }
    }
}

}  // namespace
}  // namespace zyr
