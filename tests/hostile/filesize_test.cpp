// A player that may not write files as large as it needs.

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <filesystem>

#include "foundation/ownfiles/locations.h"
#include "foundation/paths.h"
#include "gamekit/gamebuilder.h"
#include "harness/program.h"
#include "hostile/furnishedgame.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

using testing::AnyOf;
using testing::HasSubstr;
using testing::Lt;
using testing::Not;

// Its file-size limit holds for the process that it is started in, and the test's own is put back at once.
ProgramRun run_with_file_size_limit(rlim_t bytes, const std::vector<std::string>& arguments) {
    rlimit own{};
    getrlimit(RLIMIT_FSIZE, &own);
    const rlimit lowered{bytes, own.rlim_max};
    setrlimit(RLIMIT_FSIZE, &lowered);
    Program player(arguments);
    setrlimit(RLIMIT_FSIZE, &own);
    const int exit_code = player.exit_code();
    return {exit_code, player.output()};
}

TEST(HostileFileSize, AWritePastTheLimitIsReportedAndEndsNothingOnASignal) {
    constexpr rlim_t Bytes = 2000;  // Less than the game's lumps, which are unpacked from the archive.
    const std::string game = GameBuilder().write_archive();
    KeyRecording().idle(3).quit().write("keys");
    const ProgramRun run = run_with_file_size_limit(Bytes, {"-replayinput", "keys", game});
    EXPECT_THAT(run.exit_code, Lt(Program::FirstSignalCode)) << run.output;
    EXPECT_THAT(run.output, HasSubstr("larger than the file size limit allows"));
}

// As on a full disk: a game that needs no upgrade must not need to write a byte to be played.
TEST(HostileFileSize, ACurrentFolderPlaysWhenNoFileMayGrow) {
    const std::string game = GameBuilder().map({"@."}).write_folder();
    KeyRecording().idle(3).quit().write("keys");
    const auto before = files_below(game);
    const ProgramRun run = run_with_file_size_limit(0, {"-replayinput", "keys", game});
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(files_below(game), before);
}

// An archive is unpacked into the working folder and an old folder upgraded on a copy beside its lumps; at each limit
// the game either plays whole, or stops with a message that names the folder and why, and leaves no working folder.
// The game starts on its largest map, so that one cut short would be missed at once.
TEST(HostileFileSize, EachLimitPlaysTheWholeGameOrStopsWithAMessageThatNamesTheFolder) {
    constexpr rlim_t Limits[] = {0, 1024, 4096, 16 * 1024, 64 * 1024, 100 * 1024};
    constexpr XYPair LargeMap{150, 150};  // Its lumps are larger than some of the limits, and smaller than others.
    const GameBuilder builder = GameBuilder().map({"@."}).map(1, {"@."}).map_size(LargeMap).word(Gen::StartMap, 1);
    const std::string archive = GameBuilder(builder).write_archive("quest.rpg");
    const std::string old = GameBuilder(builder).oldest_format().write_folder("old.rpgdir");
    KeyRecording().idle(3).quit().write("keys");
    bool any_played = false;  // Else a map cut short could never be seen.
    for (const rlim_t limit : Limits) {
        for (const std::string& game : {archive, fmt::format("limit{}.rpgdir", limit)}) {
            if (game != archive) std::filesystem::copy(old, game);
            const std::string story = fmt::format("{} at {} bytes", game, limit);
            const ProgramRun run = run_with_file_size_limit(limit, {"-replayinput", "keys", absolute_path(game)});
            const std::string said = run.output + log_text();
            if (run.exit_code == 0) {
                any_played = true;
                EXPECT_THAT(said, Not(HasSubstr("missing"))) << story << "\n" << said;
            } else if (limit > 0) {  // Where the output itself may be written.
                EXPECT_THAT(run.output,
                            AnyOf(HasSubstr("larger than the file size limit allows"), HasSubstr("no space left in")))
                    << story << "\n"
                    << said;
                EXPECT_THAT(run.output, Not(HasSubstr("/proc/self/fd"))) << story;
            }
            EXPECT_TRUE(std::filesystem::is_empty(environment_variable("TMPDIR"))) << story;
        }
    }
    EXPECT_TRUE(any_played) << "no limit let the game play";
}

// A first save past the limit says which folder and why, not what a later call left in errno.
TEST(HostileFileSize, AFirstSavePastTheLimitSaysWhereAndWhy) {
    const std::string game = game_that_saves_at_once().write_folder("quest.rpgdir");
    const std::string saves = absolute_path("quest.saves");
    KeyRecording().press(Key::Enter, 3).idle(4).quit().write("keys");
    for (const rlim_t limit : {4 * 1024, 8 * 1024}) {
        const ProgramRun run =
            run_with_file_size_limit(limit, {"-replayinput", "keys", "-log", absolute_path("."), absolute_path(game)});
        const std::string said = run.output + take_log();
        EXPECT_THAT(said, HasSubstr(fmt::format("Could not write {}/0.rsav: a file in {} would be larger than the "
                                                "file size limit allows",
                                                saves, saves)))
            << limit << "\n"
            << said;
        EXPECT_THAT(said, Not(HasSubstr("No such file or directory"))) << limit;
    }
}

}  // namespace
}  // namespace zyr
