#include "foundation/debuglog.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <filesystem>

#include "foundation/errors.h"
#include "foundation/fileutil.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

namespace fs = std::filesystem;
using testing::ExitedWithCode;
using testing::HasSubstr;
using testing::Not;

constexpr int KB = 1024;
const std::string Separator = "\r\n \\....----~~~~````\\\r\n";

// Numbered lines of 100 bytes each.
std::string numbered_lines(char letter, int first, int end) {
    std::string text;
    for (int number = first; number < end; ++number) text += fmt::format("{}{:097}\r\n", letter, number);
    return text;
}

// A run that keeps its log, which the next run's start then archives.
void log_a_run_and_start_the_next() {
    start_new_debug();
    debug("this run");
    end_debug();
    lastlogfile.clear();  // As for the next run.
    start_new_debug();
}

class Log : public testing::Test {
    ScopedValue<bool> nothing_important_yet_{importantdebug, false};
    ScopedValue<std::string> none_kept_yet_{lastlogfile};
};

TEST_F(Log, InformationAloneIsDeletedAtACleanExit) {
    debuginfo("version {}", 1);
    debugc("{detail}", 1);
    EXPECT_EQ(contents_of(LogFileName), "version 1\r\n{detail}\r\n");
    EXPECT_EXIT(exitprogram(false, 0), ExitedWithCode(0), "");
    EXPECT_FALSE(isfile(LogFileName));
}

TEST_F(Log, OneWarningKeepsItAndThisRunGoesOnWithIt) {
    debug("warning");
    end_debug();
    start_new_debug();
    debug(2, "{:300}", "long");
    end_debug();
    EXPECT_EQ(log_text(), fmt::format("warning\n{:255}\n", "long"));
    EXPECT_FALSE(isfile(LogArchiveFileName));
}

TEST_F(Log, AnOldLogJoinsTheWholeLinesOfTheArchiveThatStillFit) {
    const ScopedValue folder(log_dir, "logs/");
    make_file("logs/g_debug_archive.txt", numbered_lines('a', 0, 2000));
    make_file("logs/g_debug.txt", numbered_lines('b', 0, 100));
    start_new_debug();
    EXPECT_TRUE(contents_of("logs/g_debug_archive.txt") ==
                numbered_lines('a', 2000 - 1210, 2000) + Separator + numbered_lines('b', 0, 100));
    EXPECT_FALSE(isfile("logs/g_debug.txt"));
}

TEST_F(Log, AHugeLogLeavesOnlyItsOwnTail) {
    make_file(LogArchiveFileName, "older\r\nlines\r\n");
    make_file(LogFileName, numbered_lines('b', 0, 3000));
    start_new_debug();
    EXPECT_TRUE(contents_of(LogArchiveFileName) == Separator + numbered_lines('b', 3000 - 1310, 3000));

    make_file(LogFileName, std::string(300 * KB, 'x'));
    start_new_debug();
    EXPECT_EQ(contents_of(LogArchiveFileName), Separator);
}

TEST_F(Log, AnOldLogThatCannotBeArchivedIsKept) {
    makedir(LogArchiveFileName);
    make_file(LogFileName, "earlier error\r\n");
    start_new_debug();
    end_debug();
    EXPECT_EQ(log_text(), "earlier error\n");
}

// A game's folder may come with links in the places of the log and of the archive, beside the game.
TEST_F(Log, NothingThatALinkLeadsToIsArchived) {
    make_file("private", "private text\r\n");
    chmod("private", 0600);
    fs::create_symlink(fs::absolute("private"), LogFileName);
    fs::create_symlink(fs::absolute("private"), LogArchiveFileName);
    log_a_run_and_start_the_next();

    EXPECT_EQ(contents_of("private"), "private text\r\n");
    EXPECT_FALSE(fs::is_symlink(LogFileName) || fs::is_symlink(LogArchiveFileName));
    EXPECT_THAT(contents_of(LogArchiveFileName), HasSubstr("this run"));
    EXPECT_THAT(contents_of(LogArchiveFileName), Not(HasSubstr("private text")));
}

TEST_F(Log, AnotherSpellingOfItsNameIsTheUsersFile) {
    make_file("G_Debug.txt", "the user's notes");
    make_file("G_DEBUG_ARCHIVE.TXT", "more notes");
    log_a_run_and_start_the_next();
    EXPECT_EQ(contents_of("G_Debug.txt"), "the user's notes");
    EXPECT_EQ(contents_of("G_DEBUG_ARCHIVE.TXT"), "more notes");
    EXPECT_THAT(contents_of(LogArchiveFileName), HasSubstr("this run"));
}

TEST_F(Log, PastTheCapThereIsOneWarningAndThenSilence) {
    make_file(LogFileName, std::string(2048 * KB, 'x'));
    for (const char* line : {"last", "dropped", "dropped too"}) debuginfo(line);
    EXPECT_EQ(log_text().substr(2048 * KB), "last\ntoo much debug() output, not printing any more messages\n");
}

TEST(Errors, AnErrorOnTheErrorScreenIsIgnored) {
    const ScopedValue screen(slots::showerror, [](std::string_view, bool) { showerror("nested"); });
    showerror("first");
    showerror("second");
    EXPECT_EQ(log_text(), "error: first\nerror: second\n");
}

TEST(Errors, AFatalErrorAlwaysExitsWithOneAndKeepsTheLog) {
    EXPECT_EXIT(fatalerror("plain"), ExitedWithCode(1), "");

    const ScopedValue closed(slots::showerror, [](std::string_view, bool) { exitprogram(false, 0); });
    EXPECT_EXIT(fatalerror("window closed"), ExitedWithCode(1), "");

    const ScopedValue broken(slots::showerror, [](std::string_view, bool) { fatalerror("nested"); });
    EXPECT_EXIT(showerror("ignorable"), ExitedWithCode(1), "");

    EXPECT_EQ(log_text(), "error: plain\nerror: window closed\nerror: ignorable\nerror: nested\n");
}

}  // namespace
}  // namespace zyr
