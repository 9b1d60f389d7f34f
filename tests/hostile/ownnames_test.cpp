// The names that the player gives its own files and folders, planted by a game or another user under another spelling
// and under their very own, in every place where the player keeps such files, and then the real player started there.

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "foundation/paths.h"
#include "foundation/util.h"
#include "gamekit/gamebuilder.h"
#include "harness/program.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

namespace fs = std::filesystem;
using testing::IsEmpty;

const std::string WitnessBytes = "the witness's bytes, which no file of the player's may hold";
const std::string UsersBytes = "a user's own file";

struct OwnNameUse {
    std::string_view name;
    bool taken_over;  // What stands under this very spelling is the player's to remove, though never to follow.
};

constexpr OwnNameUse OwnNames[] = {
    {"upgrading.tmp", true},  {"upgraded.tmp", true},
    {"g_debug.txt", true},    {"g_debug_archive.txt", true},
    {"0.rsav.tmp", false},  // Where earlier versions wrote a save's replacement.
    {"playing.tmp", true},    {"zyrkante20200101000000.1.tmp", true},
    {"quest0000.bmp", false}, {"checkpoint00000.bmp", false},
};

struct Form {
    std::string_view what;
    void (*plant)(const fs::path& path, const fs::path& witness);
};

const Form Forms[] = {
    {"a link to a folder outside",
     [](const fs::path& path, const fs::path& witness) { fs::create_directory_symlink(witness, path); }},
    {"a link to a file outside",
     [](const fs::path& path, const fs::path& witness) { fs::create_symlink(witness / "private", path); }},
    {"a plain file", [](const fs::path& path, const fs::path&) { make_file(path.native(), UsersBytes); }},
    {"a folder", [](const fs::path& path, const fs::path&) { make_file((path / "inside").native(), UsersBytes); }},
    {"a named pipe", [](const fs::path& path, const fs::path&) { mkfifo(path.c_str(), 0666); }},
};

bool is_plain_file(const fs::path& path) {
    return fs::is_regular_file(fs::symlink_status(path));
}

// Files below the folder, and not what links there lead to.
std::vector<std::string> copies_of_witness(const fs::path& folder) {
    std::vector<std::string> copies;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (is_plain_file(entry.path()) && contents_of(entry.path().native()).find(WitnessBytes) != std::string::npos) {
            copies.push_back(entry.path());
        }
    }
    return copies;
}

// A folder outside the game, with a private file and a hidden one.
fs::path make_witness() {
    const fs::path witness = fs::absolute("../witness");
    make_file((witness / "private").native(), WitnessBytes);
    fs::permissions(witness / "private", fs::perms::owner_read | fs::perms::owner_write);
    make_file((witness / ".hidden").native(), WitnessBytes);
    return witness;
}

// A current game, which the player still copies to see whether it needs an upgrade. Its script saves it.
std::string write_game(const std::string& folder) {
    return GameBuilder().script(1, {zs::cmd(zs::Cmd::SaveInSlot, 1)}).word(Gen::NewGameScript, 1).write_folder(folder);
}

struct Planted {
    fs::path path;
    std::string before;
    bool must_stay;
};

// Every own name in every place: the game's folder, beside it, its saved games and the folder for temporary files.
std::vector<Planted> plant_all(const fs::path& here, const Form& form, bool exact, const fs::path& witness) {
    std::vector<Planted> planted;
    for (const OwnNameUse& own : OwnNames) {
        for (const fs::path& place : {here / "quest.rpgdir", here, here / "quest.saves", here / "tmp"}) {
            const fs::path path = place / (exact ? std::string(own.name) : to_upper(own.name));
            form.plant(path, witness);
            planted.push_back({path, what_stands(path), !exact || !own.taken_over});
        }
    }
    return planted;
}

TEST(HostileOwnNames, NoneIsFoundUnderAnotherSpellingNorFollowedThroughALink) {
    const fs::path witness = make_witness();
    const auto witness_before = files_below(witness.native());
    const std::string game = write_game("original.rpgdir");
    const KeyRecording keys = KeyRecording().press(Key::Enter, 3).press(Key::F12).idle(4).quit();

    for (const bool exact : {false, true}) {
        for (const Form& form : Forms) {
            const std::string story = fmt::format("{} under {} spelling", form.what, exact ? "its own" : "another");
            const fs::path here = fs::absolute(fmt::format("{} {}", exact ? "exact" : "other", form.what));
            fs::create_directories(here / "tmp");
            fs::create_directory(here / "quest.saves");
            fs::copy(game, here / "quest.rpgdir");
            const std::vector<Planted> planted = plant_all(here, form, exact, witness);

            fs::current_path(here);
            const ProgramRun run = autotest(keys, {"-autosnap", "3", "quest.rpgdir"},
                                            {.environment = {{"TMPDIR", (here / "tmp").native()}}});
            fs::current_path(here.parent_path());

            EXPECT_TRUE(files_below(witness.native()) == witness_before) << story;
            EXPECT_THAT(copies_of_witness(here), IsEmpty()) << story;
            for (const Planted& plant : planted) {
                EXPECT_TRUE(!plant.must_stay || what_stands(plant.path) == plant.before) << story << ": " << plant.path;
            }
            EXPECT_EQ(run.exit_code, 0) << story << "\n" << run.output;
            EXPECT_TRUE(is_plain_file(here / (exact ? "quest0001.bmp" : "quest0000.bmp"))) << story;
            EXPECT_TRUE(is_plain_file(here / (exact ? "checkpoint00001.bmp" : "checkpoint00000.bmp"))) << story;
            // A folder under the very name of the save's replacement stays, and the save is written beside it.
            EXPECT_TRUE(is_plain_file(here / "quest.saves/0.rsav")) << story;
        }
    }
}

// The copy of an upgrade that failed is removed once its fatal error is dismissed, which an automatic test never waits
// for. The copy's name must not lead there to the folder of a link that is called like it.
TEST(HostileOwnNames, TheUpgradesCopyIsNeverALinkCalledLikeIt) {
    const fs::path witness = make_witness();
    const auto witness_before = files_below(witness.native());
    const std::string game = write_game("quest.rpgdir");
    fs::create_directory_symlink(witness, game + "/UPGRADING.TMP");
    KeyRecording().idle(3).quit().write("keys");
    const ProgramRun run = run_program({"-replayinput", "keys", game});
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_TRUE(files_below(witness.native()) == witness_before);
}

// A backslash is a byte of a user's name like any other, so a file called like a path into the upgrade's copy is no
// file of the copy's, and the game is upgraded as it would be without it.
TEST(HostileOwnNames, ABackslashInAUsersFileNameLeadsIntoNoFolderOfThePlayers) {
    const std::string old_game = GameBuilder().map({"@."}).oldest_format().write_folder("old.rpgdir");
    fs::copy(old_game, "plain.rpgdir");
    fs::copy(old_game, "quest.rpgdir");
    std::ofstream("quest.rpgdir/upgrading.tmp\\notes.txt") << UsersBytes;
    KeyRecording().idle(2).quit().write("keys");
    for (const char* game : {"plain.rpgdir", "quest.rpgdir"}) {
        const ProgramRun run = run_program({"-autotest", "-replayinput", "keys", game});
        EXPECT_EQ(run.exit_code, 0) << game << "\n" << run.output;
    }
    std::map<std::string, std::string> upgraded = files_below("quest.rpgdir");
    EXPECT_EQ(upgraded["upgrading.tmp\\notes.txt"], UsersBytes);
    upgraded.erase("upgrading.tmp\\notes.txt");
    EXPECT_FALSE(upgraded == files_below(old_game)) << "it was not upgraded";
    EXPECT_TRUE(upgraded == files_below("plain.rpgdir")) << "it was upgraded otherwise";
}

}  // namespace
}  // namespace zyr
