// The real program from its start to its end: which game it picks, what it shows, and what it leaves behind.

#include <gmock/gmock.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "foundation/fileutil.h"
#include "foundation/ownfiles/temporarynames.h"
#include "foundation/paths.h"
#include "foundation/util.h"
#include "harness/program.h"
#include "harness/testgame.h"
#include "state/caterpillar.h"
#include "state/partytables.h"
#include "support/sounds.h"

namespace zyr {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::IsEmpty;

// Quit is the last item of the main menu, and the leader answers the prompt by walking off to the left.
KeyRecording quit_by_menu(KeyRecording keys = {}) {
    return keys.idle(4).press(Key::Esc).press(Key::Up).press(Key::Enter).idle(2).hold(Key::Left, 14).idle(5);
}

KeyRecording quit_soon() {
    return KeyRecording().idle(10).quit();
}

// Its map shows the name for as long as any test runs.
GameBuilder game_named(const std::string& name) {
    return GameBuilder().map_name(name).map_word(GMap::ShowNameTicks, 1000);
}

// Plays with a picture of every frame.
void play(const KeyRecording& keys, std::vector<std::string> arguments, const ProgramSetting& setting = {}) {
    arguments.insert(arguments.begin(), {"-autosnap", "1"});
    const ProgramRun run = autotest(keys, arguments, setting);
    EXPECT_EQ(run.exit_code, 0) << run.output << log_text();
    EXPECT_THAT(temporary_leftovers(), IsEmpty());
}

bool was_shown(std::string_view text) {
    return std::ranges::any_of(checkpoints(), [&](const Picture& shown) { return shown.find_text(text).has_value(); });
}

// Root can write anything, so another user plays, who must be able to reach the player and the test's folders.
// The player gives up root for an account of its own, whose start folder and home are its own: it keeps nothing of its
// own in a folder that another user controls. Its TMPDIR is shared by all, as /tmp is.
ProgramSetting ordinary_user() {
    constexpr int Nobody = 65534;
    fs::copy_file(built_player(), "player");
    fs::permissions("..", fs::perms::all);
    fs::permissions("../tmp", fs::perms::all | fs::perms::sticky_bit);
    for (const char* own : {".", "../home"}) {
        if (geteuid() == 0 && chown(own, Nobody, Nobody) != 0) ADD_FAILURE() << "Could not give " << own << " away";
    }
    return {.executable = "./player", .as_ordinary_user = true};
}

TEST(WholeRun, StartsAsTheGameSaysAndQuitsWithoutATrace) {
    makedir("games");
    const std::string archive =
        GameBuilder().word(Gen::StartX, 3).word(Gen::StartY, 4).word(Gen::StartMoney, 50).write_archive("games/a.rpg");
    play(quit_by_menu(), {"games/a.rpg"});
    EXPECT_TRUE(was_shown("Quit Playing?"));
    EXPECT_TRUE(isfile("checkpoint00005.bmp"));  // In the folder it was started from, not the game's.
    EXPECT_FALSE(isfile("g_debug.txt") || isfile("games/g_debug.txt"));

    const Picture on_the_map = checkpoints().at(1);
    const RunningGame same_game(archive);
    EXPECT_TRUE(on_the_map.pixels == same_game.screen.shown().pixels);
    EXPECT_EQ(on_the_map.palette, same_game.screen.shown().palette);
    EXPECT_EQ(leader_pos(), (XYPair{60, 80}));
    EXPECT_EQ(state::catd[0], DirectionCode::Down);
    EXPECT_EQ(state::gold, 50);
}

TEST(WholeRun, FramesTakeTheirTime) {
    const std::string archive = GameBuilder().write_archive();
    KeyRecording().idle(40).quit().write("keys");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run_program({"-replayinput", "keys", archive}).exit_code, 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40 * 55));
}

TEST(WholeRun, AFolderIsPlayedInPlaceAndLosesOnlyItsTemporaryFiles) {
    const std::string folder = game_named("In place").write_folder();
    make_file(folder + "/notes.txt", "mine");
    make_file(folder + "/notes.tmp", "mine too");
    const auto before = files_below(folder);
    // The replacement of a lump, left by a player that died.
    make_file(join_path(folder, unique_temporary_spelling("archinym.lmp")));

    play(quit_by_menu(), {folder + "/"});
    EXPECT_TRUE(was_shown("In place"));
    EXPECT_TRUE(files_below(folder) == before);
    EXPECT_TRUE(isdir("quest.saves"));
}

TEST(WholeRun, AReadOnlyFolderIsUpgradedInACopy) {
    const std::string folder = game_named("Read only").oldest_format().write_folder();
    make_file(folder + "/stale.tmp");
    const auto before = files_below(folder);
    for (const auto& file : before) fs::permissions(join_path(folder, file.first), fs::perms{0444});

    play(quit_soon(), {folder}, ordinary_user());
    EXPECT_TRUE(was_shown("Read only"));
    EXPECT_TRUE(files_below(folder) == before);
}

TEST(WholeRun, AGameOffAnOldDiscPlaysWithoutSoundAndSavesAtHome) {
    makedir("My Games");
    const std::string folder = game_named("Off a disc")
                                   .song(0, bam_song({60, 64}))
                                   .map_word(GMap::Music, 1)
                                   .write_folder("My Games/OLD.RPGDIR");
    for (const std::string& name : folder_entries(folder))
        fs::rename(join_path(folder, name), join_path(folder, to_upper(name)));
    ProgramSetting setting = ordinary_user();
    setting.environment["SDL_AUDIODRIVER"] = "none";

    fs::permissions("My Games", fs::perms{0555});
    play(KeyRecording().idle(4).press(Key::F2).quit(), {folder}, setting);
    fs::permissions("My Games", fs::perms::owner_all);
    EXPECT_TRUE(was_shown("Off a disc"));
    EXPECT_EQ(folder_entries("../home/.local/share/ZYRKANTE/OLD/saves").size(), 1U);
}

TEST(WholeRun, AFileThatIsNoWholeGameEndsInAMessage) {
    const std::string whole = contents_of(GameBuilder().write_archive());
    const std::pair<std::string, std::string> cases[] = {
        {"", "missing"},
        {"Dear diary", "missing"},
        {whole.substr(0, whole.size() / 4), "cut off or damaged"},
    };
    for (const auto& [bytes, message] : cases) {
        make_file("odd.rpg", bytes);
        const ProgramRun run = autotest(KeyRecording().press(Key::Esc, 20).quit(), {"odd.rpg"});
        EXPECT_EQ(run.exit_code, 1) << run.output;
        EXPECT_THAT(run.output, HasSubstr(message));
        EXPECT_THAT(temporary_leftovers(), IsEmpty());
        EXPECT_FALSE(isdir("odd.saves"));
    }
}

TEST(WholeRun, AMissingLumpIsFatalButStillCleansUp) {
    const std::pair<std::string, std::string> cases[] = {{".gen", "general game data missing from "},
                                                         {".fnt", "font missing from "}};
    for (const auto& [lump, message] : cases) {
        const std::string archive = GameBuilder().without_lump(lump).write_archive();
        const ProgramRun run = autotest(KeyRecording().press(Key::Space, 5), {archive});
        EXPECT_EQ(run.exit_code, 1) << run.output;
        EXPECT_THAT(take_log(), HasSubstr(message + archive));
        EXPECT_THAT(temporary_leftovers(), IsEmpty());
    }
}

TEST(WholeRun, AScriptErrorFailsAnAutomaticTest) {
    const std::string archive = GameBuilder().script(1, {zs::call(99)}).word(Gen::NewGameScript, 1).write_archive();
    EXPECT_EQ(autotest(quit_soon(), {archive}).exit_code, 1);
    EXPECT_THAT(temporary_leftovers(), IsEmpty());
    EXPECT_EQ(autotest(quit_soon(), {"-errlvl", "7", archive}).exit_code, 0);
}

TEST(GameChoice, TheFirstGameAmongTheArgumentsIsPlayed) {
    make_file("notes.txt");
    game_named("First").write_archive("FIRST.RPG");
    game_named("Second").write_archive("second.rpg");
    play(quit_soon(), {"notes.txt", "missing.rpg", "FIRST.RPG", "second.rpg"});
    EXPECT_TRUE(was_shown("First"));
}

TEST(GameChoice, AProgramPlaysTheGameOfItsOwnNameUnlessThatIsGame) {
    makedir("shipped");
    for (const std::string name : {"Game", "saga"}) {
        game_named("Shipped").write_archive("shipped/" + name + ".rpg");
        fs::copy_file(built_player(), "shipped/" + name);
        play(quit_soon(), {}, {.executable = "shipped/" + name});
        EXPECT_EQ(was_shown("Shipped"), name == "saga");
    }
}

TEST(GameChoice, TheBrowserComesBackAfterEachGameUntilItIsCancelled) {
    game_named("First").title("Alpha").write_archive("a.rpg");
    game_named("Second").title("Beta").write_folder("b.rpgdir");
    makedir("elsewhere");  // A folder that is no game ends the search of the arguments.
    game_named("Never looked at").write_archive("elsewhere/c.rpg");

    KeyRecording keys = quit_by_menu(KeyRecording().idle(4).press(Key::A).press(Key::Enter));
    keys = quit_by_menu(keys.press(Key::B).press(Key::Enter));
    play(keys.press(Key::Esc), {"elsewhere", "elsewhere/c.rpg"});
    EXPECT_TRUE(was_shown("First"));
    EXPECT_TRUE(was_shown("Second"));
    EXPECT_FALSE(was_shown("Never looked at"));
    EXPECT_EQ(log_text(), "");
}

}  // namespace
}  // namespace zyr
