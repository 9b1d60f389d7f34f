// Only regular files are opened, nothing is written through a link, and a crash leaves nothing that piles up.

#include <fcntl.h>
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/ownfolder.h"
#include "foundation/ownfiles/removal.h"
#include "foundation/ownfiles/replacement.h"
#include "foundation/ownfiles/temporarynames.h"
#include "foundation/ownfiles/workingfolder.h"
#include "foundation/paths.h"
#include "foundation/platform.h"
#include "foundation/records.h"
#include "foundation/reload.h"
#include "foundation/reloadfile.h"
#include "foundation/util.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

namespace fs = std::filesystem;
using testing::ExitedWithCode;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

void make_fifo(const std::string& name) {
    ASSERT_EQ(mkfifo(name.c_str(), 0666), 0);
}

void make_socket(const std::string& name) {
    // The address starts as zeros and at most one byte less than its room is copied, so the name
    // ends in a zero even when it is cut short; copy() itself adds none.
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    name.copy(address.sun_path, sizeof(address.sun_path) - 1);
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    close(server);  // The socket's name stays in the folder.
}

// One thing that is no regular file: `make` puts it under the name it is given, and `kind` is the
// wording the refusal in the log must have for it.
struct SpecialFile {
    std::string_view kind;
    std::function<void(const std::string&)> make;
};

// A link is judged here by what it leads to, so that /dev/zero behind a link is reported as a
// device and not as a link.
const SpecialFile SpecialFiles[] = {
    {"a named pipe", make_fifo},
    {"a socket", make_socket},
    {"a device", [](const std::string& name) { fs::create_symlink("/dev/zero", name); }},
    {"a device", [](const std::string& name) { fs::create_symlink("/dev/null", name); }},
    {"a named pipe",
     [](const std::string& name) {
         make_fifo("pipe");
         fs::create_symlink("pipe", name);
     }},
};

TEST(RegularFilesOnly, AnythingElseIsRefusedByNameWithoutWaiting) {
    for (const SpecialFile& special : SpecialFiles) {
        // Both names go, as the last case makes a pipe beside the link. A link is itself removed,
        // never the device that it leads to.
        fs::remove_all("lump");
        fs::remove_all("pipe");
        special.make("lump");
        take_log();
        // Plain opening of a pipe for reading waits until somebody opens it for writing. Nobody
        // does here, so a check that came too late would hang the test instead of failing it.
        EXPECT_FALSE(open_file("lump")) << special.kind;
        EXPECT_THAT(take_log(), HasSubstr(fmt::format("Refused to open lump: {}", special.kind)));
        EXPECT_FALSE(read_file("lump"));
        EXPECT_FALSE(isfile("lump"));
        // Only the refusal counts here, not its wording: for writing, a link is refused for being
        // a link, before what it leads to matters.
        for (OpenMode mode : {OpenMode::Write, OpenMode::ReadWrite, OpenMode::Append}) {
            EXPECT_FALSE(open_file("lump", mode)) << special.kind;
        }
    }
}

TEST(RegularFilesOnly, ListingsAndCopiesLeaveOutWhatIsNotARegularFile) {
    makedir("game");
    make_file("game/real.gen", "gen");
    // A link to a regular file stays in the listing and is copied with the contents of its target,
    // unlike the link to a device below.
    fs::create_symlink("real.gen", "game/linked.gen");
    make_fifo("game/pipe.mas");
    fs::create_symlink("/dev/zero", "game/zero.dt0");
    makedir("copy");
    EXPECT_THAT(findfiles("game"), UnorderedElementsAre("linked.gen", "real.gen"));
    EXPECT_TRUE(copyfiles("game", "copy"));
    EXPECT_THAT(folder_entries("copy"), UnorderedElementsAre("linked.gen", "real.gen"));
    EXPECT_EQ(contents_of("copy/linked.gen"), "gen");
}

TEST(NoWriteThroughALink, EachWayOfWritingRefusesTheLinkAndLeavesItsTarget) {
    make_file("outside", "precious");
    // Each entry tells whether its way of writing succeeded. The calls run only in the loop below,
    // so the source of copyfile may be made after the table.
    const std::vector<std::pair<const char*, std::function<bool()>>> writes = {
        {"write", [] { return static_cast<bool>(open_file("link", OpenMode::Write)); }},
        {"modify", [] { return static_cast<bool>(open_file("link", OpenMode::ReadWrite)); }},
        {"append", [] { return static_cast<bool>(open_file("link", OpenMode::Append)); }},
        {"storerecord",
         [] {
             return storerecord(std::vector{1, 2}, "link", 2, 0);
         }},
        {"copyfile", [] { return copyfile("source", "link"); }},
    };
    make_file("source", "evil");
    for (const auto& [how, write] : writes) {
        // The link is made anew in each round and removed at its end, so that every way of writing
        // meets the same link, whatever the one before did.
        fs::create_symlink("outside", "link");
        take_log();
        EXPECT_FALSE(write()) << how;
        EXPECT_THAT(take_log(), HasSubstr("Refused to open link: it is a symbolic link")) << how;
        EXPECT_EQ(contents_of("outside"), "precious") << how;
        fs::remove("link");
    }

    // A whole file written takes the link's place instead.
    fs::create_symlink("elsewhere", "dangling");
    // Writing through the dangling link would have created its target, so the missing "elsewhere"
    // shows that the link itself was replaced.
    EXPECT_TRUE(write_file("dangling", "new"));
    EXPECT_FALSE(fs::exists("elsewhere"));
    EXPECT_FALSE(fs::is_symlink("dangling"));
    EXPECT_EQ(contents_of("dangling"), "new");
}

TEST(NoWriteThroughALink, AReplacementTakesTheLinksPlaceAndLeavesItsTarget) {
    make_file("outside", "precious");
    fs::create_symlink("outside", "game.gen");
    fs::create_symlink("outside", "game.gen.tmp");  // Where earlier versions wrote the replacement, which stays.
    EXPECT_TRUE(replace_file("game.gen", "new"));
    EXPECT_EQ(contents_of("outside"), "precious");
    EXPECT_FALSE(fs::is_symlink("game.gen"));
    EXPECT_EQ(contents_of("game.gen"), "new");
    // The full listing also shows that the replacement's own temporary name is gone after the
    // exchange.
    EXPECT_THAT(folder_entries("."), UnorderedElementsAre("game.gen", "game.gen.tmp", "outside"));
    EXPECT_TRUE(fs::is_symlink("game.gen.tmp"));

    // The same exchange in two steps: the caller fills the temporary file itself, and only
    // finish_replacement() gives it the final name.
    File replacement = open_replacement("game.gen");
    replacement.write("newer");
    EXPECT_TRUE(finish_replacement(replacement, "game.gen"));
    EXPECT_EQ(contents_of("game.gen"), "newer");

    // Both names now lead to the same data, so writing into game.gen.tmp would change "outside"
    // although no link is involved.
    fs::remove("game.gen.tmp");
    fs::create_hard_link("outside", "game.gen.tmp");  // A second name of another file, which is not a leftover.
    EXPECT_TRUE(replace_file("game.gen", "newest"));
    EXPECT_EQ(contents_of("outside"), "precious");
    EXPECT_EQ(contents_of("game.gen"), "newest");
}

// A link, or another name of someone's file, may stand where the player keeps a file of its own.
TEST(NoWriteThroughALink, TheOwnFilesAreNeitherReadNorWrittenThroughAnotherName) {
    make_file("private", "secret");
    fs::create_symlink(fs::absolute("private"), "linked");
    fs::create_hard_link("private", "second");
    for (const char* name : {"linked", "second"}) {
        for (const OpenMode mode : {OpenMode::Read, OpenMode::Write, OpenMode::ReadWrite, OpenMode::Append}) {
            EXPECT_FALSE(open_own_file(OwnName(name), mode)) << name;
        }
        // A new file needs a free name, so the reason is that the name is taken, wherever it
        // leads. Here errno is read before another call can change it.
        EXPECT_FALSE(open_own_file(OwnName(name), OpenMode::New)) << name;
        EXPECT_EQ(errno, EEXIST);
    }
    EXPECT_EQ(contents_of("private"), "secret");
    EXPECT_THAT(log_text(), HasSubstr("Refused to open second: it has other names"));
}

// Past the limit on a file's size, every kind of write fails, is reported, and leaves what was there.
TEST(FailedWrites, APassedSizeLimitIsAnErrorAndNoSignal) {
    make_file("kept", "old");
    make_file("records", std::string(100, 'r'));
    // Runs in the child process of EXPECT_EXIT, because the limit holds for the whole process and
    // an ordinary user cannot raise a lowered hard limit again; the tests that follow would
    // inherit it.
    const auto write_past_limit = [] {
        constexpr rlim_t Bytes = 1000;
        // By default SIGXFSZ ends the process at the first write past the limit. Once it is
        // ignored, the write fails with EFBIG instead and can be reported.
        ignore_file_size_signal();
        const rlimit limit{Bytes, Bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string big(2 * Bytes, 'x');
        // Three ways to pass the 1000 bytes: a new file of 2000, a replacement of 2000, and a
        // record far behind the end of a file that is itself only 100 bytes long.
        const bool all_failed = !write_file("big", big) && !replace_file("kept", big) &&
                                !storerecord(std::vector<int>(10), "records", 10, 100);
        const bool kept = contents_of("kept") == "old" && std::ranges::none_of(folder_entries("."), [](auto& name) {
                              return is_unique_temporary_name(name);
                          });
        // Failed expectations in the child would not reach the parent, so the exit code carries
        // the whole result.
        std::exit(all_failed && kept ? 0 : 1);
    };
    EXPECT_EXIT(write_past_limit(), ExitedWithCode(0), "");
}

// A failed write's reason outlives later calls: sync() and close() give it in errno, and work that looks at its
// failures only once it is done finds the first of them, with its own reason.
TEST(FailedWrites, TheFirstFailureKeepsItsOwnReason) {
    const auto fail_twice = [] {
        constexpr rlim_t Bytes = 1000;
        ignore_file_size_signal();
        const rlimit limit{Bytes, Bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The watch has to exist before the first write fails, as it is asked for the first
        // failure at the end.
        const FailedWriteWatch watch;
        File big = open_file("big", OpenMode::Write);
        const bool failed = !big.write(std::string(2 * Bytes, 'x'));
        open_file("missing");  // Leaves ENOENT in errno.
        const bool synced = big.sync();
        // Taken into a variable at once, since the next call may set errno again. EFBIG must be
        // back here although the failed open above left another reason.
        const bool sync_told = errno == EFBIG;
        const bool closed = big.close();
        const bool close_told = errno == EFBIG;
        open_file("missing");
        // A second failure with the same reason: the watch must still name "big", which is why the
        // file is compared as well as the error.
        File second = open_file("second", OpenMode::Write);
        second.write(std::string(2 * Bytes, 'y'));
        second.close();
        const bool first_kept = watch.first() && watch.first()->file == "big" && watch.first()->error == EFBIG;
        std::exit(failed && !synced && sync_told && !closed && close_told && first_kept ? 0 : 1);
    };
    EXPECT_EXIT(fail_twice(), ExitedWithCode(0), "");
}

// Runs the work in a forked child and returns its process number to the parent without waiting.
// The child leaves through _exit(), which runs no exit handlers, so it ends as abruptly as a
// player that crashed and its folder stays behind.
int run_in_child(const std::function<void()>& work) {
    // Output still in the buffers would be copied into the child by fork() and could then be
    // printed twice.
    std::fflush(nullptr);
    const int process = fork();
    if (process == 0) {
        work();
        _exit(EXIT_SUCCESS);
    }
    return process;
}

// Returns only when the child has ended, so whatever it held is free by then; its exit status is
// not looked at.
void wait_for(int process) {
    int status = 0;
    waitpid(process, &status, 0);
}

// A player that is still running holds its folder until it ends; `stop` is the pipe that tells it to end.
struct RunningPlayer {
    std::string folder;
    int process = 0;
    // The end for writing, to be closed by whoever has this. Nothing is ever written to it:
    // closing it is the signal.
    int stop = -1;
};

// Returns once the child has announced its folder, so the caller can rely on the folder being
// there and held. The child then waits in read() until the stop pipe is closed.
RunningPlayer start_player() {
    int announce[2];
    int stop[2];
    EXPECT_EQ(pipe(announce), 0);
    EXPECT_EQ(pipe(stop), 0);
    const int process = run_in_child([&] {
        // The child must give up its own copy of this end, or its read() below would never see the
        // end of the pipe.
        close(stop[1]);
        const std::string folder = acquiretempdir();
        EXPECT_EQ(write(announce[1], folder.data(), folder.size()), std::ssize(folder));
        close(announce[1]);
        char ignored = 0;
        EXPECT_EQ(read(stop[0], &ignored, 1), 0);
    });
    // With the parent's copy closed, a child that dies without announcing anything ends the read
    // below instead of blocking it, and the folder's name comes back empty.
    close(announce[1]);
    close(stop[0]);
    std::string folder(PATH_MAX, '\0');
    // A failed read returns -1, which is raised to 0 and so also gives an empty name.
    folder.resize(std::max<ssize_t>(read(announce[0], folder.data(), folder.size()), 0));
    close(announce[0]);
    return {folder, process, stop[1]};
}

TEST(Leftovers, AStartRemovesTheFoldersOfDeadPlayersOnly) {
    const std::string temporary = environment_variable("TMPDIR");
    const int dead = run_in_child([] {
        const std::string folder = acquiretempdir();
        ASSERT_TRUE(make_own_folder(OwnName(folder + "playing.tmp")));  // As the player makes it, recorded.
        make_file(folder + "playing.tmp/game.gen", "gen");
        make_file(folder + "commands.bin");
    });
    wait_for(dead);
    make_file("outside/kept");
    // The link has a name like that of a player's folder. Neither it nor what it leads to may be
    // removed, as a sweep that trusted the name alone would do.
    fs::create_symlink(fs::absolute("outside"), temporary + "/zyrkante20000101000000.1.tmp");
    makedir(temporary + "/someone-else");
    makedir(temporary + "/zyrkante-notes.tmp");
    // The dead player's folder, the link and the two other folders: the first has outlived its
    // process, so there is something to sweep.
    EXPECT_EQ(folder_entries(temporary).size(), 4U);
    const RunningPlayer running = start_player();
    ASSERT_FALSE(running.folder.empty());

    const std::string mine = acquiretempdir();
    EXPECT_THAT(folder_entries(temporary),
                UnorderedElementsAre(trimpath(rtrim(running.folder, "/")), trimpath(rtrim(mine, "/")),
                                     "zyrkante20000101000000.1.tmp", "someone-else", "zyrkante-notes.tmp"));
    EXPECT_TRUE(isfile("outside/kept"));

    // Ends the player that was spared above. Its folder goes only with the next start, hence the
    // further acquiretempdir().
    close(running.stop);
    wait_for(running.process);
    acquiretempdir();
    EXPECT_FALSE(isdir(running.folder));
}

TEST(Leftovers, AnUnfinishedReplacementIsRemovedOnlyWhenNobodyWritesIt) {
    const std::string left = unique_temporary_spelling("1.rsav");
    make_file(left, "left by a dead player");
    File being_written = open_replacement("2.rsav");
    // Both files have temporary names in the same folder, but the second is still open in
    // being_written, so only the first may go.
    EXPECT_THAT(remove_abandoned_files("."), testing::ElementsAre(left));
    EXPECT_TRUE(finish_replacement(being_written, "2.rsav"));
    EXPECT_THAT(folder_entries("."), testing::ElementsAre("2.rsav"));
}

// A player that starts while another saves must not take away the file that is being written, however the two meet.
TEST(Leftovers, ASaveIsNeverTakenByAPlayerThatSweepsMeanwhile) {
    constexpr int Saves = 2000;
    // The sweeper never returns by itself, so it has to be killed and waited for, or it would
    // outlive the test.
    const int sweeper = run_in_child([] {
        while (true) remove_abandoned_files(".");
    });
    int failed = 0;
    for (int save = 0; save < Saves; ++save) {
        const reload::DocPtr doc = reload::createdocument("rsav");
        // Each save holds its own number, so the file shows at the end whether the last one, 1999,
        // really took its place.
        reload::appendchildnode(reload::documentroot(*doc), "ver", save);
        if (!reload::serializebin("0.rsav", *doc)) ++failed;
    }
    kill(sweeper, SIGKILL);
    wait_for(sweeper);
    EXPECT_EQ(failed, 0);
    const reload::DocPtr saved = reload::loaddocument("0.rsav");
    ASSERT_TRUE(saved);
    EXPECT_EQ(reload::getchildnodeint(reload::documentroot(*saved), "ver"), Saves - 1);
}

}  // namespace
}  // namespace zyr
