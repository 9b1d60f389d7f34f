/*
 * Exercises the file layer on real files: names, reading and writing, copies, moves, folders,
 * locks and child processes. Most tests build small trees under relative names, call the layer,
 * and compare contents, listings, permissions or the log's exact text. An open() defined here
 * stands before the system's and can refuse files without a name, which forces the folder write
 * test onto its named probe. Hooks set for the length of a test record what is opened, or step in
 * between the opening of a file and its removal.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <fstream>
#include <set>

#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/ownfolder.h"
#include "foundation/ownfiles/removal.h"
#include "foundation/ownfiles/replacement.h"
#include "foundation/ownfiles/workingfolder.h"
#include "foundation/paths.h"
#include "foundation/platform.h"
#include "foundation/process.h"
#include "support/standins.h"
#include "support/testfiles.h"

namespace {

// Whether a file without a name cannot be made, as on a file system that has no such files.
bool no_unnamed_files = false;

}  // namespace

// Stands in front of the system's own, so that a test can take away files without a name.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int open(const char* name, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    // Callers pass a mode only with flags that may create a file, and reading an argument that is
    // not there is undefined, so the flags go along.
    const mode_t mode = zyr::mode_argument(flags, arguments);
    va_end(arguments);
    // O_TMPFILE contains the bit of O_DIRECTORY, so all its bits are compared; testing for any of
    // them would also refuse the plain opening of a folder.
    if (no_unnamed_files && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    // Looked up by name and kept, because a direct call of open() from here would only call this
    // function again.
    static const auto real = zyr::system_function<int(const char*, int, ...)>("open");
    return real(name, flags, mode);
}

namespace zyr {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::Optional;
using testing::StartsWith;

// Only the nine permission bits, following links to their target. A missing file gives 0, as the
// status starts zeroed.
int permissions_of(const std::string& path) {
    struct stat status {};
    stat(path.c_str(), &status);
    return static_cast<int>(status.st_mode & 0777);
}

TEST(Paths, AreTakenApartAtEitherSeparator) {
    struct Case {
        const char *path, *name, *folder, *stem, *extension;
    };
    // A dot in a folder's name starts no extension, nor does the leading dot of a hidden file. The
    // folder comes back with forward slashes, while the stem keeps the backslashes it had. A
    // separator at the end is skipped for name and folder, so "/games/" is named "games".
    for (const Case& each : {Case{"/games/x.tar.gz", "x.tar.gz", "/games", "/games/x.tar", "gz"},
                             {"a\\b.c\\d", "d", "a/b.c", "a\\b.c\\d", ""},
                             {"/games/", "games", "/games", "/games/", ""},
                             {"dir/.hidden", ".hidden", "dir", "dir/.hidden", ""},
                             {"x.rpg", "x.rpg", "", "x", "rpg"},
                             {"", "", "", "", ""}}) {
        EXPECT_EQ(trimpath(each.path), each.name);
        EXPECT_EQ(trimfilename(each.path), each.folder);
        EXPECT_EQ(trimextension(each.path), each.stem);
        EXPECT_EQ(justextension(each.path), each.extension);
    }
    // The current folder is only put in front: ".." stays as it is, and a name from the root is
    // left alone.
    EXPECT_EQ(absolute_path("../x"), current_folder() + "/../x");
    EXPECT_EQ(absolute_path("/x"), "/x");
}

TEST(File, AShortReadIsFilledWithZeros) {
    make_file("f", hex_bytes("01 02 03"));
    File file = open_file("f");
    // The lowest byte comes first, so 01 02 03 and a zero for the missing fourth make 0x00030201.
    // The position advances by the three bytes that were there, not by four.
    EXPECT_EQ(file.read_le<std::uint32_t>(), 0x030201U);
    EXPECT_EQ(file.tell(), 3);
    EXPECT_TRUE(file.at_end());
    file.seek(1);
    // The count is only an upper bound: two bytes are left after position 1, and room for
    // INT64_MAX bytes could never be had.
    EXPECT_EQ(file.read_string(INT64_MAX), "\x02\x03");
    // A position before the start makes reads come back empty instead of reading from the start.
    file.seek(-1);
    EXPECT_EQ(file.read_string(2), "");
}

TEST(File, ReadsOfAnySizeCrossTheBuffersEdge) {
    std::string bytes;
    // The pattern repeats every 251 bytes, which fits no power of two, so a block that is read
    // twice or skipped at a buffer's edge shows up as a difference.
    for (int i = 0; i < 30000; ++i) bytes += static_cast<char>(i % 251);
    make_file("f", bytes);
    File file = open_file("f");
    std::string read_back;
    // Ten reads of 1, 3, 9 up to 19683 bytes take 29524 together; the eleventh asks for 59049 and
    // gets the last 476.
    for (int count = 1; !file.at_end(); count *= 3) read_back += file.read_string(count);
    EXPECT_TRUE(read_back == bytes);
}

TEST(File, AReaderSeesWhatIsWrittenMeanwhile) {
    make_file("f", "abcd");
    File reader = open_file("f");
    EXPECT_EQ(reader.read_string(1), "a");
    // The reader has taken one byte and may hold more in its buffer. The file becomes XYcd!, and
    // from position 1 the reader must get the new Y and the appended mark.
    open_file("f", OpenMode::ReadWrite).write("XY");
    open_file("f", OpenMode::Append).write("!");
    EXPECT_EQ(reader.read_string(9), "Ycd!");
}

TEST(File, FailuresAreReported) {
    makedir("folder");
    EXPECT_FALSE(open_file("folder"));
    EXPECT_FALSE(read_file("missing"));
    EXPECT_FALSE(write_file("missing/f", ""));

    File full = open_file("/dev/full", OpenMode::Write);
    EXPECT_FALSE(full.write("x"));
    // Closing reports the failure too, for callers that look only there.
    EXPECT_FALSE(full.close());
}

TEST(File, LinesMayEndEitherWay) {
    make_file("f", "a\r\n\nb");
    // Both line endings are accepted, the empty line counts, and so does a last line without an
    // ending.
    EXPECT_THAT(read_lines("f"), Optional(ElementsAre("a", "", "b")));
    write_lines("f", {"a", ""});
    EXPECT_EQ(contents_of("f"), "a\r\n\r\n");
    // The ending after the last line starts no further one: two lines written are two lines read.
    EXPECT_THAT(read_lines("f"), Optional(ElementsAre("a", "")));
}

TEST(File, TheCaseOfANameDoesNotMatter) {
    make_file("game/QUEST.GEN", "old");
    write_file("game/quest.gen", "new");
    EXPECT_EQ(contents_of("game/Quest.Gen"), "new");

    make_file("game/next.tmp", "newer");
    // The new file takes over the spelling that was already there, so the listing below still
    // shows QUEST.GEN and nothing beside it.
    EXPECT_TRUE(rename_file(OwnName("game/next.tmp"), "game/quest.gen"));
    EXPECT_THAT(findfiles("GAME"), ElementsAre("QUEST.GEN"));
    safekill("game/quest.gen");
    EXPECT_THAT(findfiles("game"), IsEmpty());
}

// Another spelling of one of the player's own names is somebody else's file.
TEST(File, ThePlayersOwnNamesAreNeverFoundUnderAnotherSpelling) {
    make_file("game/quest.gen", "old");
    for (const char* theirs : {"game/QUEST.GEN.TMP", "game/Upgraded.tmp", "game/UPGRADING.TMP/inside", "game/PROBE"}) {
        make_file(theirs, "theirs");
    }
    // A snapshot with one change made by hand: comparing it at the end shows that quest.gen alone
    // differs and that no other file came, went or changed.
    std::map<std::string, std::string> expected = files_below("game");
    expected["quest.gen"] = "new";

    EXPECT_TRUE(replace_file("game/quest.gen", "new"));
    // UPGRADING.TMP is there but is not this folder, so the name counts as free. The folder is
    // made, renamed and removed again before the trees are compared.
    const OwnName copy("game/upgrading.tmp");
    EXPECT_FALSE(is_own_folder(copy));
    EXPECT_TRUE(OwnFolder::make(copy));
    EXPECT_TRUE(rename_to_new(copy, OwnName("game/upgraded.tmp")));
    EXPECT_TRUE(rmdir("game/upgraded.tmp") == 0);
    EXPECT_FALSE(is_taken(OwnName("game/probe")));
    // If case were ignored here as it is for a game's files, this would delete PROBE.
    remove_own_file(OwnName("game/probe"));
    EXPECT_FALSE(open_own_file(OwnName("game/probe")));
    EXPECT_TRUE(files_below("game") == expected);
}

TEST(Files, ANewNameNeverReplacesAnything) {
    make_file("taken", "theirs");
    makedir("folder");
    ASSERT_EQ(mkfifo("pipe", 0666), 0);
    ASSERT_EQ(symlink("nowhere", "dangling"), 0);
    make_file("picture", "mine");
    // The dangling link counts as taken although a check that followed it would find nothing
    // there.
    for (const char* name : {"taken", "folder", "pipe", "dangling"}) {
        EXPECT_FALSE(rename_to_new(OwnName("picture"), OwnName(name))) << name;
        EXPECT_EQ(errno, EEXIST) << name;
    }
    EXPECT_EQ(contents_of("taken"), "theirs");
    EXPECT_TRUE(rename_to_new(OwnName("picture"), OwnName("free")));
    EXPECT_EQ(contents_of("free"), "mine");
    EXPECT_FALSE(is_taken(OwnName("picture")));
}

// Screenshots wait in the folder for temporary files, which may lie on another file system than the current folder.
TEST(Files, ANewNameOnAnotherFileSystemIsACopy) {
    std::string other = "/dev/shm/zyrkante-test-XXXXXX";
    struct stat here {};
    struct stat there {};
    // The folder is made by the last condition, so a test that is skipped for another reason
    // leaves none behind. mkdtemp() writes the final name over the X's.
    if (stat(".", &here) != 0 || stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev ||
        mkdtemp(other.data()) == nullptr) {
        GTEST_SKIP() << "no other file system to move to";
    }
    make_file(other + "/picture", "mine");
    make_file("taken", "theirs");
    // The system cannot rename across file systems, so this needs a copy, which must refuse a
    // taken name just as a rename does. The source survives the refusal, as the next line still
    // moves it.
    EXPECT_FALSE(rename_to_new(OwnName(other + "/picture"), OwnName("taken")));
    EXPECT_TRUE(rename_to_new(OwnName(other + "/picture"), OwnName("picture")));
    EXPECT_EQ(contents_of("picture"), "mine");
    EXPECT_EQ(contents_of("taken"), "theirs");
    EXPECT_THAT(folder_entries(other), IsEmpty());
    // This folder lies outside the test's own, so the test removes it itself.
    rmdir(other.c_str());
}

TEST(File, TheHookHearsOfEveryOpenAndOfWritesToTheFilesItAccepts) {
    // Static, so that the hooks reach it without capturing anything.
    static std::string events;
    events.clear();
    make_file("plain", "x");
    const ScopedValue hook(slots::open_hook, [](std::string_view name, bool writable) {
        events.append(writable ? "write? " : "read? ").append(name).append(", ");
        // The answer decides whether the file is watched: "plain" is only asked about, while
        // "lump" is also reported when opened, written and closing.
        return name == "lump";
    });
    const ScopedValue opened(slots::watched_file_opened, [](const File& file) { events += "open " + file.name(); });
    const ScopedValue written(slots::watched_file_written, [](const File&) { events += ", written"; });
    const ScopedValue closing(slots::watched_file_closing, [](const File&) { events += ", closed"; });
    copyfile("plain", "lump");
    EXPECT_EQ(events, "read? plain, write? lump, open lump, written, closed");
}

TEST(Files, ExtendingKeepsThePositionAndNeverShortens) {
    make_file("f", "ab");
    File file = open_file("f", OpenMode::ReadWrite);
    // Grows the file from 2 bytes to 4 with zeros; the call with 1 changes nothing. The position
    // is still 0, so the read gets all four bytes.
    extendfile(file, 4);
    extendfile(file, 1);
    EXPECT_EQ(file.read_string(9), hex_bytes("61 62 00 00"));
}

TEST(Files, CopiesAreWritableAndLeaveHiddenFilesBehind) {
    const std::string big(200000, 'x');
    make_file("from/a", big);
    make_file("from/.hidden");
    chmod("from/a", 0444);
    makedir("to");
    EXPECT_TRUE(copyfiles("from", "to"));
    EXPECT_THAT(folder_entries("to"), ElementsAre("a"));
    EXPECT_TRUE(permissions_of("to/a") & S_IWUSR);

    // With case ignored, both names mean the same file, and opening it for writing would empty the
    // source before it was read.
    EXPECT_FALSE(copyfile("to/a", "to/A"));
    EXPECT_TRUE(contents_of("to/a") == big);
    EXPECT_FALSE(writeablecopyfile("missing", OwnName("to/b")));
    EXPECT_EQ(log_text(), "Could not copy(missing, to/b): No such file or directory\n");
}

// What was opened is worked in, even once a link has taken its name; and no name leads out of it.
TEST(Folders, AnOwnFolderIsTheOneThatWasOpened) {
    make_file("copy/mine", "mine");
    make_file("outside/theirs", "theirs");
    ASSERT_EQ(symlink(absolute_path("outside").c_str(), "link"), 0);
    // Neither a link to a folder nor a plain file can be opened as an own folder.
    EXPECT_FALSE(OwnFolder(OwnName("link")));
    EXPECT_FALSE(OwnFolder(OwnName("copy/mine")));

    const OwnFolder copy(OwnName("copy"));
    ASSERT_TRUE(copy);
    ASSERT_EQ(symlink(absolute_path("outside/theirs").c_str(), "copy/linked"), 0);
    // From here on the name "copy" leads outside, while the object must go on working in the
    // folder now called "aside". If it looked its name up again, the remove() below would delete
    // outside/theirs.
    ASSERT_EQ(rename("copy", "aside"), 0);
    ASSERT_EQ(symlink(absolute_path("outside").c_str(), "copy"), 0);
    EXPECT_THAT(copy.files(), ElementsAre("mine"));
    copy.remove("theirs");
    // Names that climb out or contain a folder are refused, both for what is inside and for what
    // is to be put in.
    EXPECT_FALSE(open_file(copy, "../outside/theirs"));
    EXPECT_FALSE(copy.move_out("../outside/theirs", "taken"));
    EXPECT_FALSE(copy.link_in("outside/theirs", "../aside/theirs"));
    EXPECT_TRUE(copy.move_out("mine", "moved"));
    EXPECT_EQ(files_below("outside"), (std::map<std::string, std::string>{{"theirs", "theirs"}}));
    EXPECT_EQ(contents_of("moved"), "mine");
}

// A game's lump may be a link to a private file, which the upgrade copies beside the game while it works.
TEST(Files, ACopyIsReadableByNobodyWhoCannotReadWhatItCopies) {
    make_file("private", "private text");
    chmod("private", 0600);
    make_file("shared", "shared text");
    chmod("shared", 0644);
    ASSERT_EQ(symlink("private", "lump"), 0);
    // The mask can only be read by setting another, so it is put straight back.
    const mode_t mask = umask(0);
    umask(mask);
    const auto expect_kept_private = [&](const std::string& folder) {
        // The link leads to a file of mode 0600, so its copy may give group and others nothing.
        // The shared file's copy keeps their read bits as far as the mask allows: all of them with
        // 022, none with 077.
        EXPECT_EQ(permissions_of(join_path(folder, "lump")) & 0077, 0) << folder;
        EXPECT_EQ(permissions_of(join_path(folder, "shared")) & 0044, 0044 & ~mask) << folder;
    };
    makedir("to");
    ASSERT_TRUE(writeablecopyfile("lump", OwnName("to/lump")) && writeablecopyfile("shared", OwnName("to/shared")));
    expect_kept_private("to");
    makedir("upgrading");
    const OwnFolder copy(OwnName("upgrading"));
    ASSERT_TRUE(copy.copy_in("lump", "lump") && copy.copy_in("shared", "shared"));
    expect_kept_private("upgrading");
}

TEST(Folders, FindfilesFiltersByTypeMaskAndHiding) {
    for (const char* name : {"d/b.RPG", "d/A.rpg", "d/C", "d/[x].rpg", "d/.h.rpg", "d/sub.rpg/f"}) make_file(name);
    // "*.*" also finds C, which has no dot, and the order ignores case. The hidden file and the
    // folder stay out, although the folder's name would fit.
    EXPECT_THAT(findfiles("d", "*.*"), ElementsAre("[x].rpg", "A.rpg", "b.RPG", "C"));
    EXPECT_THAT(findfiles("d/", "?.Rpg"), ElementsAre("A.rpg", "b.RPG"));
    // Brackets are ordinary characters in a mask, not a set to choose from.
    EXPECT_THAT(findfiles("d", "[x]*"), ElementsAre("[x].rpg"));
    EXPECT_THAT(findfiles("d", "*h.rpg", FileType::Plain, true), ElementsAre(".h.rpg"));
    // An empty mask fits everything, but even with hidden names included the entries "." and ".."
    // are not listed.
    EXPECT_THAT(findfiles("d", "", FileType::Folder, true), ElementsAre("sub.rpg"));
}

TEST(Folders, AnEmptyNameIsNeitherTheRootNorTheCurrentFolder) {
    make_file("precious");
    // These are assertions, not mere expectations: if an empty name listed the root or the current
    // folder, the test must stop before killdir() gets the same name.
    ASSERT_THAT(findfiles("", "", FileType::Folder), IsEmpty());
    ASSERT_THAT(findfiles(""), IsEmpty());
    killdir(OwnName(""));
    EXPECT_TRUE(isfile("precious"));
    EXPECT_FALSE(isdir(""));
    EXPECT_TRUE(isdir("/"));
}

TEST(Folders, MakedirSucceedsOnlyIfThereIsAFolderAfterwards) {
    make_file("file");
    // 0 means that the folder is there afterwards, whether or not this call made it; the log tells
    // the two apart.
    EXPECT_EQ(makedir("d"), 0);
    EXPECT_EQ(makedir("d"), 0);
    EXPECT_EQ(makedir("file"), 1);
    EXPECT_EQ(log_text(), "makedir: d already exists\nCould not mkdir(file): File exists\n");
}

TEST(Folders, KilldirIsNotRecursive) {
    for (const char* name : {"d/a", "d/sub/.hidden"}) make_file(name);
    // Removes the file d/a but does not go into d/sub, so d cannot be removed yet. Once sub is
    // gone, hidden file included, the same call succeeds.
    killdir(OwnName("d"));
    EXPECT_EQ(log_text(), "Could not rmdir(d): Directory not empty\n");
    killdir(OwnName("d/sub/"));
    killdir(OwnName("d"));
    EXPECT_FALSE(isdir("d"));
}

TEST(Folders, TheWriteTestLeavesNothingBehind) {
    makedir("d");
    EXPECT_TRUE(diriswriteable("d"));
    EXPECT_THAT(folder_entries("d"), IsEmpty());
    EXPECT_FALSE(diriswriteable("missing"));
}

// Where no file without a name can be made, the probe is made under a unique name and removed again; what another
// process puts under that name meanwhile stays.
TEST(Folders, TheWriteTestRemovesItsNamedProbeOnlyWhileTheNameLeadsToIt) {
    static std::string probe;
    makedir("d");
    const ScopedValue unnamed(no_unnamed_files, true);
    const ScopedValue watch(
        slots::open_hook, +[](std::string_view name, bool) { return name.starts_with("d/"); });
    // Runs when the probe has just been opened and before it is removed: the probe moves aside and
    // a foreign file takes its name. Removal by name alone would then delete the foreign file.
    const ScopedValue exchange(
        slots::watched_file_opened, +[](const File& file) {
            probe = file.name();
            rename(probe.c_str(), "d/aside");
            std::ofstream(probe) << "put here meanwhile";  // Not through the player's files, which would ask the hook.
        });
    EXPECT_TRUE(diriswriteable("d"));
    ASSERT_FALSE(probe.empty());
    EXPECT_EQ(contents_of(probe), "put here meanwhile");
    EXPECT_TRUE(isfile("d/aside"));
}

TEST(Folders, AReadOnlyArchinymMakesAGameFolderUnwritable) {
    // Root is not held back by permission bits, so mode 0444 would prove nothing.
    if (geteuid() == 0) GTEST_SKIP() << "root may write to anything";
    make_file("d/archinym.lmp");
    chmod("d/archinym.lmp", 0444);
    EXPECT_FALSE(diriswriteable("d"));
    setwriteable("d/archinym.lmp");
    EXPECT_TRUE(diriswriteable("d"));
}

TEST(Locations, EveryTemporaryFolderIsNewAndPrivate) {
    std::set<std::string> folders;
    // Many of these calls fall within the same second, so the 14 digits alone could not keep the
    // names apart; the 20 digits after them must.
    for (int i = 0; i < 200; ++i) folders.insert(acquiretempdir());
    EXPECT_EQ(folders.size(), 200U);
    EXPECT_THAT(*folders.begin(), MatchesRegex(".*/tmp/zyrkante[0-9]{14}\\.[0-9]{20}\\.tmp/"));
    EXPECT_EQ(permissions_of(*folders.begin()), 0700);
}

TEST(Locations, DocumentsArePreferredToTheHomeFolder) {
    const std::string home = environment_variable("HOME");
    set_homedir();
    EXPECT_EQ(homedir, home);
    makedir(home + "/Documents");
    // The folder is chosen anew by each call, so Documents counts only after this one.
    set_homedir();
    EXPECT_EQ(homedir, home + "/Documents");
}

TEST(Locations, DataFilesAreSoughtHereThenBesideTheProgram) {
    // The running program is the one file sure to lie beside the program. Once a file of the same
    // name is in the current folder, that one wins and its name comes back as given.
    const std::string name = trimpath(program_path());
    EXPECT_EQ(finddatafile(name), program_path());
    make_file(name);
    EXPECT_EQ(finddatafile(name), name);
    EXPECT_EQ(finddatafile("missing"), "");
}

TEST(Platform, ReadersShareALockAndKeepAWriterOut) {
    make_file("f");
    const File first = open_file("f");
    // Opened a second time because each opening holds its lock on its own, as two players would.
    const File second = open_file("f");
    EXPECT_TRUE(lock_file_for_read(first, 0));
    EXPECT_TRUE(lock_file_for_read(second, 0));
    // A wait of 0 gives up at once. The share held by "first" is in the way, and once it is
    // released "second" can turn its own share into a lock for writing.
    EXPECT_FALSE(lock_file_for_write(second, 0));
    EXPECT_THAT(log_text(), StartsWith("lock_file_for_write: timed out"));
    unlock_file(first);
    EXPECT_TRUE(lock_file_for_write(second, 0));
}

TEST(Processes, ArgumentsArriveUntouchedAndTheExitCodeComesBack) {
    // For sh -c, the argument after the script becomes $0. Had the arguments been joined into one
    // command line, its space, semicolon and $HOME would have been split or expanded.
    const ProcessHandle process = open_console_process("sh", {"-c", "printf %s \"$0\" > out; exit 7", "a b; $HOME"});
    int exit_code = -1;
    while (process_running(process, &exit_code)) usleep(1000);
    EXPECT_EQ(exit_code, 7);
    EXPECT_EQ(contents_of("out"), "a b; $HOME");

    // A program that cannot be started gives an empty handle at once, not a process that ends with
    // an error later.
    EXPECT_FALSE(open_console_process("./missing", {"a", "b"}));
    EXPECT_EQ(log_text(), "CreateProcess(./missing, a b) failed: No such file or directory\n");
}

TEST(Processes, AKilledProcessReportsFailure) {
    ProcessHandle process = open_console_process("sleep", {"60"});
    int exit_code = -1;
    EXPECT_TRUE(process_running(process, &exit_code));
    kill_process(process);
    // The process must already count as ended right after kill_process(), without polling, and
    // death by a signal is reported as exit code 1.
    EXPECT_FALSE(process_running(process, &exit_code));
    EXPECT_EQ(exit_code, 1);
    cleanup_process(process);
    EXPECT_FALSE(process);
}

}  // namespace
}  // namespace zyr
