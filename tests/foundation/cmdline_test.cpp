/*
 * Checks how command line words are shared out between option handlers and plain arguments, and
 * how start-up resolves paths, moves the log and ends the program. The first part records what two
 * small handlers take in one string, which parse() clears, fills and returns. The StartUp fixture
 * notes the start folder before a test changes to another, since relative paths are resolved
 * against it.
 */
#include "foundation/cmdline.h"

#include <gmock/gmock.h>

#include "foundation/debuglog.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/helpscreen.h"
#include "foundation/ownfiles/locations.h"

namespace zyr {
namespace {

using testing::ElementsAre;
using testing::ExitedWithCode;
using testing::HasSubstr;

std::string taken;

// The result is the number of words used up: 0 leaves the option to the next handler, 1 takes it
// alone, and 2 takes its argument too.
int take_flag(std::string_view option, std::string_view /*argument*/) {
    if (option != "v") return 0;
    taken += "v;";
    return 1;
}

// This one would accept "v" as well, but it stands second in the array; a "v=" in the result would
// mean that the order was not kept.
int take_value(std::string_view option, std::string_view argument) {
    if (option != "log" && option != "v") return 0;
    taken += fmt::format("{}={};", option, argument);
    return 2;
}

// What the handlers took, then the plain arguments.
std::string parse(const std::vector<const char*>& words) {
    taken.clear();
    // The first entry is kept, and shows as the leading "[]" in the results. The plain arguments
    // of an earlier call are dropped.
    cmdline_args.resize(1);
    processcommandline(words, std::array<OptionHandler, 2>{take_flag, take_value});
    for (const std::string& plain : cmdline_args) taken += "[" + plain + "]";
    return taken;
}

TEST(CommandLine, WordsGoToTheFirstHandlerThatWantsThem) {
    EXPECT_EQ(parse({"-v", "--v", "/v", "/-v", "v", "-V"}), "v;v;v;v;[][v][-V]");
    EXPECT_EQ(parse({"/games/a.rpg", "--unknown", "x"}), "[][/games/a.rpg][--unknown][x]");
    // A word with a slash can be an option's value, but in the next case one with a dash cannot:
    // "-log" gets an empty value and "-v" is still read as an option.
    EXPECT_EQ(parse({"-log", "/absolute", "a.rpg"}), "log=/absolute;[][a.rpg]");
    EXPECT_EQ(parse({"-log", "-v", "-log"}), "log=;v;log=;[]");
    // An empty word ends the reading, so "b" is never seen.
    EXPECT_EQ(parse({"a", "", "b"}), "[][a]");
}

class StartUp : public testing::Test {
protected:
    StartUp() {
        orig_dir = current_folder();
        // Death tests match their pattern against stderr, so the help text is sent there.
        slots::show_help_window = [](std::string_view text) { fmt::print(stderr, "{}", text); };
    }
    ~StartUp() override { log_dir.clear(); }
};

TEST_F(StartUp, PathsAreRelativeToTheStartFolder) {
    write_file("keys", "");
    makedir("elsewhere");
    change_folder("elsewhere");
    EXPECT_EQ(file_to_replay("keys"), orig_dir + "/keys");
    EXPECT_EQ(with_orig_path("", true), orig_dir + "/");
    EXPECT_EQ(with_orig_path("/absolute", true), "/absolute/");
}

TEST_F(StartUp, MovingTheLogArchivesAnEarlierRunsErrors) {
    makedir("logs");
    write_file("logs/g_debug.txt", "old error\r\n");
    importantdebug = false;
    debuginfo("version");
    move_log_to("logs");
    debug("new error");
    // Neither the earlier run's error nor the version line may be in the new log, and no log may
    // be left in the start folder.
    EXPECT_EQ(read_file("logs/g_debug.txt"), "new error\r\n");
    EXPECT_THAT(read_file("logs/g_debug_archive.txt").value_or(""), HasSubstr("old error"));
    EXPECT_THAT(findfiles("."), ElementsAre());
}

TEST_F(StartUp, HelpEndsWithCodeZeroAndBadValuesWithOne) {
    EXPECT_EXIT(display_help_string(version_text()), ExitedWithCode(0),
                "^ZYRKANTE wip 20261221.1 gfx_directx.sdl.rtwin/music_sdl .* Linux\r\n");
    EXPECT_EXIT(display_help_string(usage_text("sdl", "-z")), ExitedWithCode(0),
                "\n {22}directx sdl rtwin  .tried in that order.*for gfx_sdl: .*\r\n-z\r\n$");
    // The folder is reported as a full path with a slash at its end, although it was given as a
    // bare relative name.
    EXPECT_EXIT(move_log_to("none"), ExitedWithCode(1), "log dir \"/.*/none/\" is not valid");
    EXPECT_EXIT(file_to_record_to("none/keys"), ExitedWithCode(1), "cannot be recorded to \"/.*/none/keys\"");
    EXPECT_EXIT(file_to_replay("none"), ExitedWithCode(1), "cannot be replayed from \"/.*/none\"");
}

}  // namespace
}  // namespace zyr
