// The real program's options, and the ways in which it refuses to start.

#include <gmock/gmock.h>

#include "foundation/buildinfo.h"
#include "foundation/fileutil.h"
#include "foundation/paths.h"
#include "gamekit/gamebuilder.h"
#include "harness/program.h"

namespace zyr {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

// A fresh program runs for each spelling, and only part of its output has to match. The check for
// leftovers comes once, after the loop, so it covers all five runs.
TEST(CommandLine, PrintsTheVersionOrTheUsageAndSucceeds) {
    const std::string version(build::long_version());
    const std::pair<std::string, std::string> cases[] = {
        {"-v", version},
        {"--version", version},
        {"/v", version},
        {"-?", "Display this help screen"},
        {"-help", "Backend-specific options for gfx_sdl"},
    };
    for (const auto& [option, text] : cases) {
        const ProgramRun run = run_program({option});
        EXPECT_EQ(run.exit_code, 0) << option;
        EXPECT_THAT(run.output, HasSubstr(text)) << option;
    }
    EXPECT_THAT(temporary_leftovers(), IsEmpty());
}

// Each option is handed the same path, so the cases differ only in the explanation expected.
TEST(CommandLine, AValueThatCannotBeUsedIsExplainedAndFails) {
    const std::pair<std::string, std::string> cases[] = {
        {"-log", "a valid argument to -log must be a writable folder that exists."},
        {"-recordinput", "because the file is not writeable."},
        {"-replayinput", "because the file is not readable."},
        {"-slave", "Failed to open channel 'missing/name'"},
    };
    for (const auto& [option, explanation] : cases) {
        const ProgramRun run = run_program({option, "missing/name"});
        EXPECT_EQ(run.exit_code, 1) << option;
        // The output and the log are searched as one text, so an explanation passes whichever of
        // the two it went to.
        EXPECT_THAT(run.output + take_log(), HasSubstr(explanation));
    }
}

// The archive's name starts with a dash, so it looks like an option yet must still be played.
TEST(CommandLine, TheLogGoesToTheFolderGivenAndAnUnknownOptionIsAPlainArgument) {
    GameBuilder().write_archive("-odd.rpg");
    make_file("logs/g_debug.txt", "an earlier run's error\r\n");

    // Here -autosnap is followed by "-odd.rpg" where a number belongs. The run must warn about
    // that and still play the archive, not swallow its name as the option's value.
    const ProgramRun run =
        autotest(KeyRecording().idle(5).quit(), {"-log", absolute_path("logs"), "-autosnap", "-odd.rpg"});
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_THAT(contents_of("logs/g_debug.txt"), HasSubstr("WARNING: autosnap argument was ignored"));
    EXPECT_THAT(contents_of("logs/g_debug.txt"), HasSubstr("Playing game " + absolute_path("-odd.rpg")));
    // The earlier log must survive under the archive name, apart from the new one.
    EXPECT_THAT(contents_of("logs/g_debug_archive.txt"), HasSubstr("an earlier run's error"));
    EXPECT_FALSE(isfile("g_debug.txt"));
}

TEST(CommandLine, WithoutADisplayItFailsAndLeavesNoTemporaryFolder) {
    const ProgramRun run = run_program({}, {.environment = {{"SDL_VIDEODRIVER", "none"}}});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_THAT(run.output, HasSubstr("No working graphic backend!"));
    EXPECT_THAT(temporary_leftovers(), IsEmpty());
}

}  // namespace
}  // namespace zyr
