// A player that may not write files as large as it needs.

#include <gmock/gmock.h>
#include <sys/resource.h>

#include "gamekit/gamebuilder.h"
#include "harness/program.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

using testing::HasSubstr;
using testing::Lt;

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
    EXPECT_THAT(log_text() + run.output, HasSubstr("could not be written in full"));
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

}  // namespace
}  // namespace zyr
