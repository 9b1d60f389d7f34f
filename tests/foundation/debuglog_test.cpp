#include "foundation/debuglog.h"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "foundation/errors.h"
#include "foundation/file.h"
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

// A script that reports errors in a loop must not spend its time opening the log.
TEST_F(Log, ItIsOpenedOnceAndPastTheCapNotAtAll) {
    static int opens;
    opens = 0;
    const ScopedValue counted(slots::open_hook, [](std::string_view, bool) {
        ++opens;
        return false;
    });
    for (int report = 0; report < 100; ++report) debug("report {}", report);
    EXPECT_EQ(opens, 1);

    make_file(LogFileName, std::string(2048 * KB + 1, 'x'));
    debug("the warning");
    opens = 0;
    for (int report = 0; report < 100; ++report) debug("dropped {}", report);
    EXPECT_EQ(opens, 0);
    EXPECT_EQ(log_text().substr(2048 * KB + 1), "too much debug() output, not printing any more messages\n");
}

// Work that is undone after any failed file, as an upgrade is, must not fail for a log that cannot be written.
TEST_F(Log, ItsFailedWritesAreNoFailedFiles) {
    in_own_process([] {
        std::signal(SIGXFSZ, SIG_IGN);
        debug("a report that fits");
        const rlimit no_room{1, 1};
        setrlimit(RLIMIT_FSIZE, &no_room);
        const std::uint64_t failed_before = failed_file_count();
        for (int report = 0; report < 3; ++report) debug("a report that cannot be written");
        end_debug();
        EXPECT_EQ(failed_file_count(), failed_before);
        EXPECT_EQ(log_text(), "a report that fits\n");
    });
}

// As in /tmp, where anyone may make a file, but only remove their own.
TEST(LogAmongOtherUsers, AnotherUsersFileIsNotTheLogAndTheLogGoesElsewhere) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can play as one user among another user's files";
    constexpr uid_t Planter = 60001;
    constexpr uid_t Player = 60002;
    chmod("..", 0711);  // The test's folders are root's own.
    chmod(".", 0711);
    fs::create_directory("shared");
    chmod("shared", 01777);
    for (const std::string_view name : {LogFileName, LogArchiveFileName}) {
        const std::string path = "shared/" + std::string(name);
        make_file(path, "their notes\r\n");
        chmod(path.c_str(), 0666);
        ASSERT_EQ(chown(path.c_str(), Planter, Planter), 0);
    }
    fs::create_directory("own");
    ASSERT_EQ(chown("own", Player, Player), 0);

    in_own_process([] {
        ASSERT_TRUE(setgid(Player) == 0 && setuid(Player) == 0);
        EXPECT_FALSE(can_keep_log_in("shared"));
        EXPECT_TRUE(can_keep_log_in("own"));
        const ScopedValue folder(log_dir, "shared/");
        start_new_debug();
        debug("an error of this run");
        end_debug();
        importantdebug = false;
        lastlogfile.clear();
        start_new_debug();
        end_debug();
    });
    // Nor is it taken or removed by root, whom the folder does not stop.
    const ScopedValue folder(log_dir, "shared/");
    start_new_debug();
    debuginfo("information, which is not kept");
    end_debug();
    for (const std::string_view name : {LogFileName, LogArchiveFileName}) {
        EXPECT_EQ(contents_of("shared/" + std::string(name)), "their notes\r\n");
    }
}

// Where another user may write in the log's folder, they may have renamed a file of the user's to the log's names:
// neither is cut into the archive, and the reports go to standard error alone.
TEST(LogAmongOtherUsers, InAFolderThatOthersMayWriteTheReportsGoToStandardError) {
    make_file("shared/g_debug.txt", "the user's diary\r\n");
    make_file("shared/g_debug_archive.txt", "the user's letter\r\n");
    fs::permissions("shared", fs::perms::all);  // Without the sticky bit.
    const ScopedValue folder(log_dir, "shared/");
    testing::internal::CaptureStderr();
    start_new_debug();
    debug("an error of this run");
    end_debug();
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("an error of this run"));
    EXPECT_EQ(contents_of("shared/g_debug.txt"), "the user's diary\r\n");
    EXPECT_EQ(contents_of("shared/g_debug_archive.txt"), "the user's letter\r\n");
    forget_log();
}

// Another user's file under the log's name, there when the log begins or put there later, is never written, and the
// reports go to standard error instead of being lost.
TEST(LogAmongOtherUsers, WhileAnotherUsersFileHasTheLogsNameTheReportsGoToStandardError) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can put another user's file beside its own";
    constexpr uid_t Planter = 60001;
    const auto plant = [] {
        make_file("logs/g_debug.txt", "their notes\r\n");
        ASSERT_EQ(chown("logs/g_debug.txt", Planter, Planter), 0);
    };
    for (const bool there_at_first : {true, false}) {
        SCOPED_TRACE(there_at_first ? "there when the log begins" : "put there later");
        fs::remove_all("logs");
        fs::create_directory("logs");
        if (there_at_first) plant();
        const ScopedValue folder(log_dir, "logs/");
        start_new_debug();
        debug("an early report");
        if (!there_at_first) {
            fs::remove("logs/g_debug.txt");
            plant();
        }
        testing::internal::CaptureStderr();
        debug("a later report");
        EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("a later report"));
        end_debug();
        EXPECT_EQ(contents_of("logs/g_debug.txt"), "their notes\r\n");
        forget_log();
    }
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
