// An unlumped game is upgraded in its own folder, which may be the only copy. Whatever stops the upgrade, a kill or a
// write that fails, the folder must hold the old game or the new one.

#include <fcntl.h>
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "foundation/cmdline.h"
#include "foundation/defaultfont.h"
#include "foundation/errors.h"
#include "foundation/file.h"
#include "foundation/globals.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/ownfolder.h"
#include "foundation/paths.h"
#include "foundation/platform.h"
#include "foundation/records.h"
#include "gamedata/lumpnames.h"
#include "gamekit/gamebuilder.h"
#include "support/linkrace.h"
#include "support/standins.h"
#include "support/testfiles.h"
#include "support/testscreen.h"
#include "upgrade/folderupgrade.h"
#include "upgrade/staging.h"
#include "upgrade/upgrade.h"

namespace {

// A full disk, feigned where a real one cannot be mounted: no folder can be made, nor a second name of a file, as on a
// file system that has none. With no file that may grow, nothing can be written either.
bool no_room_for_folders = false;
bool no_second_names = false;
int refused_calls = 0;
// A file whose rename fails once, as on a disk that goes bad.
std::string rename_that_fails;

int refuse(int error) {
    ++refused_calls;
    errno = error;
    return -1;
}

// Every rename, removal, second name and new folder is a change too, so that a child can be stopped before any of
// them: set by the test below.
void (*count_state_change)() = [] {};

}  // namespace

// These stand in front of the system's own.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int mkdir(const char* name, mode_t mode) {
    static const auto real = zyr::system_function<int(const char*, mode_t)>("mkdir");
    return no_room_for_folders ? refuse(ENOSPC) : real(name, mode);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int mkdirat(int folder, const char* name, mode_t mode) {
    static const auto real = zyr::system_function<int(int, const char*, mode_t)>("mkdirat");
    count_state_change();
    return no_room_for_folders ? refuse(ENOSPC) : real(folder, name, mode);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int renameat(int from_folder, const char* from, int to_folder, const char* to) {
    static const auto real = zyr::system_function<int(int, const char*, int, const char*)>("renameat");
    count_state_change();
    if (!rename_that_fails.empty() && std::string_view(from) == rename_that_fails) {
        rename_that_fails.clear();
        return refuse(EIO);
    }
    return real(from_folder, from, to_folder, to);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int renameat2(int from_folder, const char* from, int to_folder, const char* to, unsigned flags) {
    static const auto real = zyr::system_function<int(int, const char*, int, const char*, unsigned)>("renameat2");
    count_state_change();
    return real(from_folder, from, to_folder, to, flags);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int unlinkat(int folder, const char* name, int flags) {
    static const auto real = zyr::system_function<int(int, const char*, int)>("unlinkat");
    count_state_change();
    return real(folder, name, flags);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int linkat(int from_folder, const char* from, int to_folder, const char* to, int flags) {
    static const auto real = zyr::system_function<int(int, const char*, int, const char*, int)>("linkat");
    count_state_change();
    return no_second_names ? refuse(EPERM) : real(from_folder, from, to_folder, to, flags);
}

namespace zyr {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::IsEmpty;
using Files = std::map<std::string, std::string>;

constexpr int Killed = 3;

// Every open for writing, every write, rename and removal is a change. The child ends at once before the one it was
// told to stop at.
int changes_seen = 0;
int stop_at_change = 0;
int changes_before_finish = 0;  // Before the copy takes its finished name, from which on the game's lumps are replaced.

void count_change() {
    if (++changes_seen == stop_at_change) _exit(Killed);
}

int report_to = -1;

// Where the child stops, or exchanges the copy with a folder of the user's, as another process could.
std::optional<slots::FolderStep> stop_at_step;
std::optional<slots::FolderStep> exchange_at_step;
std::string exchanged_with;

// The copy is renamed as it takes its fixed name and as it is removed; the steps that the tests stop or exchange at are
// those of the rename that finishes it, from upgrading.tmp to upgraded.tmp.
bool finishes_the_copy(slots::FolderStep step, std::string_view path) {
    if (step == slots::FolderStep::Renaming) return path.ends_with("/upgrading.tmp");
    if (step == slots::FolderStep::Renamed) return path.ends_with("/upgraded.tmp");
    return true;
}

void act_at_step(slots::FolderStep step, std::string_view path) {
    if (!finishes_the_copy(step, path)) return;
    if (step == slots::FolderStep::Renaming) changes_before_finish = changes_seen;
    if (step == stop_at_step) _exit(Killed);
    if (step != exchange_at_step || exchanged_with.empty()) return;
    renameat2(AT_FDCWD, std::string(path).c_str(), AT_FDCWD, exchanged_with.c_str(), RENAME_EXCHANGE);
    exchanged_with.clear();
}

constexpr std::string_view AuthorsBytes = "the author's newer work";
std::string replaced_meanwhile;  // The path of the lump, until it has been replaced.

// The text boxes are among the first lumps that an old game's upgrade writes, and come after the general data and
// the notes in the order in which a copy is made.
bool writes_the_copy(std::string_view name) {
    const bool in_copy =
        name.find("/proc/self/fd/") != std::string_view::npos || name.find("upgrading.tmp/") != std::string_view::npos;
    return in_copy && name.ends_with("quest.say");
}

void replace_lump_once(std::string_view name, bool writable) {
    if (!writable || replaced_meanwhile.empty() || !writes_the_copy(name)) return;
    const std::string path = std::exchange(replaced_meanwhile, {});
    make_file(path + ".editor", AuthorsBytes);
    fs::rename(path + ".editor", path);
}

// Where the child tells another player that it has begun to wait for the folder's lock, and how often it did.
int tell_when_waiting = -1;
int waits_seen = 0;

void count_waits(slots::LockStep step, std::string_view /*path*/) {
    if (step != slots::LockStep::FoundHeld) return;
    ++waits_seen;
    const char waiting = 'w';
    if (tell_when_waiting >= 0 && write(tell_when_waiting, &waiting, 1) != 1) _exit(EXIT_FAILURE);
}

[[noreturn]] void report_and_exit(int code) {
    const std::array<int, 4> report{changes_seen, refused_calls, changes_before_finish, waits_seen};
    if (write(report_to, report.data(), sizeof report) != sizeof report) code = EXIT_FAILURE;
    _exit(code);
}

// What the player does at start with an unlumped game in a folder that it may write.
void start_game(const std::string& folder, bool in_place) {
    const auto upgrade_lock = hold_folder_for_upgrade(folder);
    sourcerpg = workingdir = folder;
    game = join_path(folder, readarchinym(folder, folder));
    state::gen = {};
    xbload(game + ".gen", state::gen, "general game data missing from " + sourcerpg);
    std::array<int, FontWords> font{};
    xbload(game + ".fnt", font, "font missing from " + sourcerpg);
    if (in_place) {
        upgrade_in_place(font);
    } else {
        upgrade(font);
    }
}

struct Start {
    int stop_at_change = 0;  // 0 never stops.
    rlim_t largest_file = RLIM_INFINITY;
    bool in_place = true;
    bool no_room_for_folders = false;
    bool no_second_names = false;
    // Replaced in the game's folder, as the editor would, when the upgrade first writes its copy.
    std::string lump_replaced_meanwhile;
    std::optional<slots::FolderStep> stop_at_step;
    bool renames_are_changes = false;  // And removals, second names and new folders.
    std::string rename_that_fails;     // Of a file of this name, once.
    // The copy's name is exchanged with this folder's once, at that step.
    std::optional<slots::FolderStep> exchange_at_step;
    std::string exchange_with;
    // Written to when the start finds the folder's lock held by another.
    int tell_when_waiting = -1;
};

struct Outcome {
    int exit_code = 0;  // Killed if it was stopped; EXIT_FAILURE after a fatal error.
    int changes = 0;
    int refused_calls = 0;  // To mkdir() and linkat(), as the start asked.
    int changes_before_finish = 0;
    int waits = 0;  // For the folder's lock.
};

// Starts the game in a child process, where a write past the largest file fails as it would in the player.
Outcome start_in_child(const std::string& folder, const Start& start = {}) {
    std::array<int, 2> pipe_ends{};
    EXPECT_EQ(pipe(pipe_ends.data()), 0);
    std::fflush(nullptr);
    const int process = fork();
    if (process == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{start.largest_file, start.largest_file};
        setrlimit(RLIMIT_FSIZE, &limit);
        TestScreen screen;
        changes_seen = 0;
        changes_before_finish = 0;
        stop_at_change = start.stop_at_change;
        if (start.renames_are_changes) count_state_change = count_change;
        rename_that_fails = start.rename_that_fails;
        no_room_for_folders = start.no_room_for_folders;
        no_second_names = start.no_second_names;
        replaced_meanwhile =
            start.lump_replaced_meanwhile.empty() ? "" : join_path(folder, start.lump_replaced_meanwhile);
        slots::open_hook = [](std::string_view name, bool writable) {
            replace_lump_once(name, writable);
            if (writable) count_change();
            return writable;
        };
        slots::watched_file_written = [](const File&) { count_change(); };
        stop_at_step = start.stop_at_step;
        exchange_at_step = start.exchange_at_step;
        exchanged_with = start.exchange_with;
        slots::own_folder_step = act_at_step;
        tell_when_waiting = start.tell_when_waiting;
        slots::folder_lock_step = count_waits;
        report_to = pipe_ends[1];
        // As the player's own shutdown does, less what a test has not set up.
        slots::exitprogram = [](bool, int code) {
            discard_unfinished_upgrade();
            report_and_exit(code);
        };
        start_game(folder, start.in_place);
        report_and_exit(EXIT_SUCCESS);
    }
    close(pipe_ends[1]);
    std::array<int, 4> report{};
    if (read(pipe_ends[0], report.data(), sizeof report) != sizeof report) report = {};
    close(pipe_ends[0]);
    Outcome outcome{
        .changes = report[0], .refused_calls = report[1], .changes_before_finish = report[2], .waits = report[3]};
    int status = 0;
    waitpid(process, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
    outcome.exit_code = WEXITSTATUS(status);
    return outcome;
}

std::string fresh_copy(const std::string& game, const std::string& copy) {
    fs::remove_all(copy);
    fs::copy(game, copy);
    return absolute_path(copy);
}

// An old game, and a copy of it that one start has upgraded: what an upgrade that runs through leaves.
struct OldAndUpgraded {
    std::string old;
    std::string upgraded;
};
OldAndUpgraded old_game_and_its_upgrade() {
    const std::string game = GameBuilder().map({"@."}).oldest_format().write_folder("old.rpgdir");
    const std::string clean = fresh_copy(game, "clean.rpgdir");
    EXPECT_EQ(start_in_child(clean).exit_code, EXIT_SUCCESS) << "the upgrade that runs through";
    return {game, clean};
}

// What tells whether anything wrote in a folder or replaced, touched or gave another name to one of its entries.
Files stamps_below(const std::string& folder) {
    const auto stamp = [](const fs::path& path) {
        struct stat status {};
        lstat(path.c_str(), &status);
        return fmt::format("{:o} inode {} size {} links {} changed {}.{} modified {}.{}", status.st_mode, status.st_ino,
                           status.st_size, status.st_nlink, status.st_ctim.tv_sec, status.st_ctim.tv_nsec,
                           status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    };
    Files stamps{{".", stamp(folder)}};
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string& described = stamps[entry.path().lexically_relative(folder)];
        described = stamp(entry.path());
        if (entry.is_regular_file()) described += " " + contents_of(entry.path().native());
    }
    return stamps;
}

// The first few changes one after the other, then ever fewer, and the last few.
std::vector<int> moments_to_stop(int changes) {
    constexpr int FirstFew = 6;
    constexpr double Spread = 1.6;
    std::vector<int> stops;
    for (int stop = 1; stop < changes - FirstFew; stop = stop < FirstFew ? stop + 1 : static_cast<int>(stop * Spread)) {
        stops.push_back(stop);
    }
    for (int stop = std::max(changes - FirstFew, 1); stop <= changes; ++stop) stops.push_back(stop);
    return stops;
}

class KilledUpgrade : public testing::TestWithParam<bool> {
protected:
    KilledUpgrade() : full(full_upgrade, GetParam()) {}

    ScopedValue<bool> full;
};

// The names in the folder, of its empty folders too.
std::set<std::string> entries_of(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// An old game of several maps, whose upgrade rewrites or adds some thirty lumps.
std::string game_of_many_lumps(const std::string& folder) {
    constexpr int Maps = 4;
    GameBuilder builder;
    builder.map({"@.", ".."});
    for (int map = 1; map < Maps; ++map) builder.map(map, {"..", ".."});
    return builder.oldest_format().write_folder(folder);
}

// As after any earlier start, the user has a private folder for the locks of game folders, so that every start makes
// the same changes.
void make_folder_for_locks() {
    const fs::path locks = fs::path(environment_variable("HOME")) / ".local/share/ZYRKANTE/locks";
    fs::create_directories(locks);
    fs::permissions(locks, fs::perms::owner_all);
}

TEST_P(KilledUpgrade, ResumesToTheBytesOfAnUpgradeThatRanThrough) {
    constexpr int ManyLumps = 20;
    const std::string game = game_of_many_lumps("old.rpgdir");
    make_folder_for_locks();
    const Outcome clean_run = start_in_child(fresh_copy(game, "clean.rpgdir"), {.renames_are_changes = true});
    ASSERT_EQ(clean_run.exit_code, EXIT_SUCCESS);
    const Files clean = files_below("clean.rpgdir");
    ASSERT_GE(differences(files_below(game), clean).size(), ManyLumps);
    // The copy must make no difference to what the upgrade makes of the game.
    ASSERT_EQ(start_in_child(fresh_copy(game, "direct.rpgdir"), {.in_place = false}).exit_code, EXIT_SUCCESS);
    ASSERT_THAT(differences(files_below("direct.rpgdir"), clean), IsEmpty());

    // Once the copy has its finished name, each change replaces one of the game's lumps: a kill before every one.
    std::vector<int> stops = moments_to_stop(clean_run.changes);
    ASSERT_GT(clean_run.changes_before_finish, 0);
    for (int stop = clean_run.changes_before_finish; stop <= clean_run.changes; ++stop) stops.push_back(stop);
    std::ranges::sort(stops);
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    for (const int stop : stops) {
        const std::string cut = fresh_copy(game, "cut.rpgdir");
        ASSERT_EQ(start_in_child(cut, {.stop_at_change = stop, .renames_are_changes = true}).exit_code, Killed);
        ASSERT_EQ(start_in_child(cut).exit_code, EXIT_SUCCESS) << "stopped before change " << stop;
        ASSERT_THAT(differences(files_below(cut), clean), IsEmpty()) << "stopped before change " << stop;
        ASSERT_EQ(entries_of(cut), entries_of("clean.rpgdir")) << "stopped before change " << stop;
    }
}

INSTANTIATE_TEST_SUITE_P(PartialAndFull, KilledUpgrade, testing::Bool());

// Every start upgrades, and most find nothing to do: a lump that the upgrade leaves alone must cost nothing to copy.
TEST(InPlaceUpgrade, WritesNothingForALumpThatItLeavesAlone) {
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "old" : "current");
        GameBuilder builder;
        if (old) builder.oldest_format();
        const std::string game = builder.write_folder("game.rpgdir");
        const int changes = start_in_child(fresh_copy(game, "small.rpgdir")).changes;
        make_file(game + "/music9.lmp", std::string(1'000'000, 'm'));
        EXPECT_EQ(start_in_child(game).changes, changes);
        EXPECT_EQ(contents_of(game + "/music9.lmp"), std::string(1'000'000, 'm'));
    }
}

// Most starts find nothing to upgrade, and must then write nothing: a current game plays from a full disk.
TEST(CurrentGame, StartsWithoutWritingAByte) {
    for (const bool in_place : {true, false}) {
        SCOPED_TRACE(in_place ? "in place" : "in a working folder");
        const std::string game = GameBuilder().map({"@."}).map(1, {".."}).write_folder("current.rpgdir");
        const Files before = files_below(game);
        EXPECT_EQ(start_in_child(game, {.largest_file = 0, .in_place = in_place}).exit_code, EXIT_SUCCESS);
        EXPECT_THAT(differences(files_below(game), before), IsEmpty());
    }
}

// Where the disk has no room for the copy, the upgrade runs on the folder itself and may not write: a game that needs
// no upgrade is played, and one that needs one stops before anything in the folder has changed, a half copy included.
TEST(FullDisk, ACurrentGamePlaysWithoutACopyAndAnOldOneStopsUntouched) {
    constexpr rlim_t LogRoom = 16 * 1024;  // Less than the song, which so cannot be copied.
    const struct {
        std::string_view what;
        Start start;
    } disks[] = {
        {"no room for the copy's folder", {.no_room_for_folders = true}},
        {"no second names, nor room for a copy", {.largest_file = LogRoom, .no_second_names = true}},
    };
    for (const auto& [what, start] : disks) {
        for (const bool old : {false, true}) {
            SCOPED_TRACE(fmt::format("{}, {} game", what, old ? "old" : "current"));
            GameBuilder builder;
            builder.map({"@."}).song(0, std::string(2 * LogRoom, 's'));
            if (old) builder.oldest_format();
            const std::string game = builder.write_folder();
            const Files before = files_below(game);
            make_folder_for_locks();

            take_log();
            const Outcome outcome = start_in_child(game, start);
            // A current game is upgraded without a try at a copy.
            EXPECT_EQ(outcome.refused_calls > 0, old);
            EXPECT_EQ(outcome.exit_code, old ? EXIT_FAILURE : EXIT_SUCCESS);
            if (old) {
                EXPECT_THAT(log_text(), HasSubstr("Impossible to upgrade game: it must write " + game));
            }
            EXPECT_THAT(differences(files_below(game), before), IsEmpty());
        }
    }
}

// Games come from file systems that ignore case. Each lump is upgraded under its own name, and none gains a twin.
TEST(InPlaceUpgrade, LumpsNamedInCapitalsAreUpgradedUnderTheirOwnNames) {
    const auto [game, clean] = old_game_and_its_upgrade();
    ASSERT_FALSE(HasFailure());
    const std::string upper = fresh_copy(game, "upper.rpgdir");
    for (const auto& entry : fs::directory_iterator(upper)) {
        std::string name = entry.path().filename();
        if (name == "archinym.lmp") continue;
        for (char& c : name) c = static_cast<char>(std::toupper(c));
        fs::rename(entry.path(), fs::path(upper) / name);
    }
    ASSERT_EQ(start_in_child(upper).exit_code, EXIT_SUCCESS);
    Files lowered;
    for (const auto& [name, bytes] : files_below(upper)) {
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(c));
        EXPECT_FALSE(lowered.contains(lower)) << name;
        lowered[lower] = bytes;
    }
    EXPECT_THAT(differences(lowered, files_below(clean)), IsEmpty());
}

// The moves of the last stage are renames, which the children above cannot be stopped between: a player killed right
// after its copy took the finished name is finished by the next start, and one killed right before is thrown away.
TEST(InterruptedUpgrade, AFinishedCopyIsMovedInAndAnUnfinishedOneThrownAway) {
    const auto [game, clean] = old_game_and_its_upgrade();
    ASSERT_FALSE(HasFailure());
    const struct {
        slots::FolderStep step;
        std::string left;
        const std::string& ends_as;
    } kills[] = {
        {slots::FolderStep::Renaming, "upgrading.tmp", game},
        {slots::FolderStep::Renamed, "upgraded.tmp", clean},
    };
    for (const auto& [step, left, ends_as] : kills) {
        SCOPED_TRACE(left);
        const std::string killed = fresh_copy(game, "killed.rpgdir");
        ASSERT_EQ(start_in_child(killed, {.stop_at_step = step}).exit_code, Killed);
        ASSERT_TRUE(fs::is_directory(killed + "/" + left));
        finish_interrupted_upgrade(killed);
        EXPECT_THAT(differences(files_below(killed), files_below(ends_as)), IsEmpty());
    }
}

// A lump that cannot be moved into the game stops the start part way through the moves. The finished copy stays as it
// is, and the next start finishes it.
TEST(InterruptedUpgrade, AMoveThatFailsLeavesTheFinishedCopyForTheNextStart) {
    const auto [game, clean] = old_game_and_its_upgrade();
    ASSERT_FALSE(HasFailure());
    const std::string stopped = fresh_copy(game, "stopped.rpgdir");
    take_log();
    EXPECT_EQ(start_in_child(stopped, {.rename_that_fails = "quest.say"}).exit_code, EXIT_FAILURE);
    EXPECT_THAT(log_text(), HasSubstr("Could not rename " + stopped + "/upgraded.tmp/quest.say"));
    EXPECT_TRUE(fs::exists(stopped + "/upgraded.tmp/quest.say"));
    EXPECT_EQ(start_in_child(stopped).exit_code, EXIT_SUCCESS);
    EXPECT_THAT(differences(files_below(stopped), files_below(clean)), IsEmpty());
}

// A kill leaves the finished copy, which is then spoilt where it stands, in the folder that its record names. The next
// start finishes nothing: it stops with a message that names the copy and says why, and the game's folder stays as it
// was, the copy included.
void expect_no_finish_of_a_spoilt_copy(const std::string& game, const std::function<void(const std::string&)>& spoil,
                                       std::string_view why) {
    const std::string left = fresh_copy(game, "left.rpgdir");
    ASSERT_EQ(start_in_child(left, {.stop_at_step = slots::FolderStep::Renamed}).exit_code, Killed);
    spoil(left);
    const Files before = stamps_below(left);
    take_log();
    EXPECT_EQ(start_in_child(left).exit_code, EXIT_FAILURE);
    const std::string log = log_text();
    EXPECT_THAT(log, HasSubstr(left + "/upgraded.tmp"));
    EXPECT_THAT(log, HasSubstr(why));
    EXPECT_EQ(stamps_below(left), before);
}

// The record lists each file that the copy keeps, with its size and checksum and those of the game's file that it
// replaces. A copy that holds anything else, or a listed file that is not as the upgrade wrote it, or one that is in
// neither the copy nor the game, is never finished. Where the game may hold some of its files already, the message
// says to put the game back; else, to move the copy out, which leaves the game old.
TEST(InterruptedUpgrade, AFinishedCopyThatIsNotExactlyWhatTheUpgradeLeftIsNeverFinished) {
    const std::string game = GameBuilder().map({"@."}).oldest_format().write_folder("old.rpgdir");
    make_file("private/secret", "secret");
    constexpr std::string_view MoveItOut = "Nothing in it has been moved into the game: move it out";
    constexpr std::string_view PutItBack = "put the game's folder back from a copy that has no upgraded.tmp in it";
    const struct {
        std::string_view what;
        std::function<void(const std::string& left)> spoil;
        std::string_view why;
    } spoilt[] = {
        {"an unlisted second name of someone's file",
         [](const std::string& left) { fs::create_hard_link("private/secret", left + "/upgraded.tmp/quest.dt9"); },
         MoveItOut},
        {"an unlisted file of the user's",
         [](const std::string& left) { make_file(left + "/upgraded.tmp/notes.txt", "mine"); }, MoveItOut},
        {"a listed file of another length",
         [](const std::string& left) {
             const std::string file = left + "/upgraded.tmp/quest.gen";
             make_file(file, contents_of(file) + "more");
         },
         MoveItOut},
        {"a listed file of its length with other bytes",
         [](const std::string& left) {
             const std::string file = left + "/upgraded.tmp/quest.gen";
             std::string bytes = contents_of(file);
             bytes[bytes.size() / 2] ^= 1;
             make_file(file, bytes);
         },
         MoveItOut},
        {"a lump that the copy replaces, changed since it was made",
         [](const std::string& left) { make_file(left + "/quest.say", "the author's"); },
         "is not the file that the upgrade replaces"},
        {"a listed file missing, after another was moved in",
         [](const std::string& left) {
             fs::rename(left + "/upgraded.tmp/quest.say", left + "/quest.say");
             fs::remove(left + "/upgraded.tmp/quest.gen");
         },
         PutItBack},
        {"a listed file missing", [](const std::string& left) { fs::remove(left + "/upgraded.tmp/quest.gen"); },
         "quest.gen, which its record lists, is neither in it nor"},
        {"a record cut off",
         [](const std::string& left) {
             const std::string record = left + "/upgraded.tmp/upgrade.record";
             make_file(record, contents_of(record).substr(0, contents_of(record).size() - 4));
         },
         PutItBack},
    };
    for (const auto& [what, spoil, why] : spoilt) {
        SCOPED_TRACE(what);
        expect_no_finish_of_a_spoilt_copy(game, spoil, why);
        EXPECT_EQ(contents_of("private/secret"), "secret");
    }
}

TEST(InterruptedUpgrade, AFinishedCopyThatHoldsAnotherUsersFileIsNeverFinished) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    const std::string game = GameBuilder().map({"@."}).oldest_format().write_folder("old.rpgdir");
    expect_no_finish_of_a_spoilt_copy(
        game,
        [](const std::string& left) { ASSERT_EQ(chown((left + "/upgraded.tmp/quest.gen").c_str(), 12345, 12345), 0); },
        "quest.gen in it is not a file of this user's with one name");
}

// A copy of a game left part way through its upgrade, as cp -a, tar or a sync tool makes one, has folders of other
// inodes. A finished copy in it is finished exactly as in the original, even where a lump was moved in before the kill;
// an unfinished one is left, and the start stops with advice that, followed, ends with the game upgraded.
TEST(InterruptedUpgrade, ACopyOfAGameWithAPendingUpgradeEndsOldOrUpgraded) {
    const auto [game, clean] = old_game_and_its_upgrade();
    ASSERT_FALSE(HasFailure());
    const struct {
        std::string_view what;
        slots::FolderStep killed_at;
        bool one_moved;
    } pending[] = {
        {"a finished copy", slots::FolderStep::Renamed, false},
        {"a finished copy, a lump moved in before the kill", slots::FolderStep::Renamed, true},
        {"an unfinished copy", slots::FolderStep::Renaming, false},
    };
    for (const auto& [what, killed_at, one_moved] : pending) {
        SCOPED_TRACE(what);
        const std::string original = fresh_copy(game, "original.rpgdir");
        ASSERT_EQ(start_in_child(original, {.stop_at_step = killed_at}).exit_code, Killed);
        if (one_moved) fs::rename(original + "/upgraded.tmp/quest.gen", original + "/quest.gen");
        fs::remove_all("copied.rpgdir");
        ASSERT_EQ(std::system(fmt::format("cp -a '{}' copied.rpgdir", original).c_str()), 0);
        const std::string copied = absolute_path("copied.rpgdir");

        take_log();
        if (killed_at == slots::FolderStep::Renaming) {
            EXPECT_EQ(start_in_child(copied).exit_code, EXIT_FAILURE);
            EXPECT_THAT(log_text(), HasSubstr(copied + "/upgrading.tmp stands where the upgrade puts its copy"));
            EXPECT_THAT(log_text(), HasSubstr("move it out of the game's folder, and start the game again"));
            EXPECT_EQ(files_in(copied), files_in(game));
            fs::remove_all("moved out");
            fs::rename(copied + "/upgrading.tmp", "moved out");
        }
        EXPECT_EQ(start_in_child(copied).exit_code, EXIT_SUCCESS);
        EXPECT_THAT(differences(files_below(copied), files_below(clean)), IsEmpty());
        EXPECT_EQ(start_in_child(original).exit_code, EXIT_SUCCESS);
        EXPECT_THAT(differences(files_below(original), files_below(clean)), IsEmpty());
    }
}

// A downloaded folder may hold anything under the names of the copies. What a link there leads to is never touched, and
// the link stays.
TEST(InterruptedUpgrade, NeverReachesThroughALinkInTheCopysPlace) {
    for (const std::string copy : {"upgrading.tmp", "upgraded.tmp"}) {
        SCOPED_TRACE(copy);
        fs::remove_all("game");
        fs::remove_all("outside");
        make_file("game/a.lmp", "old a");
        make_file("outside/mine.txt", "mine");
        fs::create_directory_symlink(absolute_path("outside"), "game/" + copy);
        finish_interrupted_upgrade(absolute_path("game"));
        EXPECT_EQ(files_below("outside"), (Files{{"mine.txt", "mine"}}));
        EXPECT_TRUE(fs::is_symlink("game/" + copy));
        fs::remove("game/" + copy);
        EXPECT_EQ(files_below("game"), (Files{{"a.lmp", "old a"}}));
    }
}

// A link that takes the copy's name while the upgrade works on it leads nowhere: nothing that it leads to is removed
// for being like a lump, nor moved into the game, and the copy that lost its name is never finished.
TEST(InPlaceUpgrade, NeverWorksThroughALinkSwappedInForTheCopy) {
    make_file("game/a.lmp", "a");
    make_file("game/b.lmp", "b");
    make_file("outside/a.lmp", "a");
    make_file("outside/c.lmp", "theirs");
    EXPECT_THROW(upgrade_folder("game",
                                [] {
                                    write_file(join_path(workingdir, "b.lmp"), "new b");
                                    fs::rename("game/upgrading.tmp", "aside");
                                    fs::create_directory_symlink(absolute_path("outside"), "game/upgrading.tmp");
                                }),
                 ProgramExit);
    discard_unfinished_upgrade();
    finish_interrupted_upgrade(absolute_path("game"));
    EXPECT_EQ(files_below("outside"), (Files{{"a.lmp", "a"}, {"c.lmp", "theirs"}}));
    EXPECT_EQ(files_below("game"), (Files{{"a.lmp", "a"}, {"b.lmp", "b"}}));
}

// Two players started on one folder: the second must neither take the first one's copy for abandoned nor read the game
// before the first has upgraded it. Whether the first has anything to upgrade, the second cannot tell.
TEST(InterruptedUpgrade, WaitsForNoOtherPlayerAndTakesNothingFromIt) {
    for (const bool old : {true, false}) {
        SCOPED_TRACE(old ? "old" : "current");
        GameBuilder builder;
        if (old) builder.oldest_format();
        const std::string game = builder.write_folder(old ? "old.rpgdir" : "current.rpgdir");
        make_file(game + "/upgrading.tmp/archinym.lmp", "being upgraded");
        const Files before = files_below(game);
        const FolderLock first_player(game);

        take_log();
        EXPECT_EQ(start_in_child(game).exit_code, EXIT_FAILURE);
        EXPECT_THAT(log_text(), HasSubstr("another player is opening or upgrading " + game));
        EXPECT_THAT(differences(files_below(game), before), IsEmpty());
    }
}

// A tiny record size would make the lumps hundreds of times longer; a real one may still meet a full disk.
TEST(UpgradeThatCannotFinish, LeavesTheFolderAsItWasWithAMessage) {
    constexpr int Enemies = 300;
    const struct {
        BinsizeId kind;
        int record_bytes;
        std::string message;
    } cases[] = {
        {BinsizeId::Hero, 2, "binsize.bin gives 2 bytes as the record size of"},
        {BinsizeId::Enemy, 10, "binsize.bin gives 10 bytes as the record size of"},
        {BinsizeId::Attack, 4, "binsize.bin gives 4 bytes as the record size of"},
        {BinsizeId::Enemy, 320, "Impossible to upgrade game: Could not write"},
    };
    for (const auto& [kind, record_bytes, message] : cases) {
        SCOPED_TRACE(message);
        const std::string game = GameBuilder()
                                     .record_size(BinsizeId::Enemy, 320)
                                     .record_size(kind, record_bytes)
                                     .enemy(Enemies - 1)
                                     .write_folder(fmt::format("game{}.rpgdir", record_bytes));
        const Files before = files_below(game);

        take_log();
        // Room for every lump as it is, but not for the enemies at their current size.
        EXPECT_EQ(start_in_child(game, {.largest_file = Enemies * 320 + 1000}).exit_code, EXIT_FAILURE);
        EXPECT_THAT(log_text(), HasSubstr(message));
        EXPECT_THAT(differences(files_below(game), before), IsEmpty());
    }
}

// Some steps ignore what their writes return, as the saving of the general data does. This one has a word to mend.
// The stop names the first file that failed and the reason of its own failed call, though much was done after it.
TEST(UpgradeThatCannotFinish, EndsAtAWriteThatFailedUnseen) {
    const std::string game = GameBuilder().word(Gen::ErrorLevel, 0).write_folder();
    take_log();
    EXPECT_EQ(start_in_child(game, {.largest_file = 800, .in_place = false}).exit_code, EXIT_FAILURE);
    EXPECT_THAT(log_text(), HasSubstr(fmt::format("Impossible to upgrade game: Could not write {}/quest.gen: a file in "
                                                  "{} would be larger than the file size limit allows",
                                                  game, game)));
}

// A game that needs no upgrade is played without a copy, a second name of a lump or a probe, where the file system has
// second names and where it has none, as FAT.
TEST(CurrentGame, IsPlayedTwiceWithoutATouchOnItsFolder) {
    for (const bool second_names : {true, false}) {
        SCOPED_TRACE(second_names ? "with second names" : "without them");
        const std::string game =
            GameBuilder().map({"@."}).song(0, "song").write_folder(second_names ? "linked.rpgdir" : "fat.rpgdir");
        const Files before = stamps_below(game);
        for (int start = 0; start < 2; ++start) {
            EXPECT_EQ(start_in_child(game, {.no_second_names = !second_names}).exit_code, EXIT_SUCCESS);
            EXPECT_EQ(stamps_below(game), before);
        }
    }
}

// The editor may save a lump while the player upgrades the game. What it saved stays: where the upgrade changed that
// lump too, it stops, and the game is as the editor left it; otherwise the upgrade goes on around it.
TEST(InPlaceUpgrade, KeepsALumpThatAnotherProgramReplacedMeanwhile) {
    const std::string game = GameBuilder().map({"@."}).oldest_format().write_folder("old.rpgdir");
    make_file(game + "/notes.txt", "the author's notes");
    const std::string clean = fresh_copy(game, "clean.rpgdir");
    ASSERT_EQ(start_in_child(clean).exit_code, EXIT_SUCCESS);
    ASSERT_NE(contents_of(clean + "/quest.gen"), contents_of(game + "/quest.gen"));
    for (const bool second_names : {true, false}) {
        SCOPED_TRACE(second_names ? "with second names" : "without them");
        const std::string changed = fresh_copy(game, "changed.rpgdir");
        Files expected = files_below(changed);
        expected["quest.gen"] = AuthorsBytes;
        take_log();
        EXPECT_EQ(start_in_child(changed, {.no_second_names = !second_names, .lump_replaced_meanwhile = "quest.gen"})
                      .exit_code,
                  EXIT_FAILURE);
        EXPECT_THAT(log_text(), HasSubstr(changed + "/quest.gen was changed by another program"));
        EXPECT_THAT(differences(files_below(changed), expected), IsEmpty());

        const std::string left = fresh_copy(game, "left.rpgdir");
        expected = files_below(clean);
        expected["notes.txt"] = AuthorsBytes;
        EXPECT_EQ(
            start_in_child(left, {.no_second_names = !second_names, .lump_replaced_meanwhile = "notes.txt"}).exit_code,
            EXIT_SUCCESS);
        EXPECT_THAT(differences(files_below(left), expected), IsEmpty());
    }
}

// Swaps two names in a folder, as fast as it can, until it goes out of scope. It is a process of its own, as another
// user's would be, so that the player's process is forked from one that has a single thread.
class NameSwapper {
public:
    NameSwapper(const std::string& one, const std::string& other) : process_(fork()) {
        if (process_ != 0) return;
        for (;;) renameat2(AT_FDCWD, one.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE);
    }
    NameSwapper(const NameSwapper&) = delete;
    ~NameSwapper() {
        kill(process_, SIGKILL);
        waitpid(process_, nullptr, 0);
    }

private:
    int process_;
};

// Another local process swaps a copy's name with a link to a folder of the user's while an old game is upgraded. That
// folder is never touched, the game is left old or upgraded, and the next start ends as an upgrade without the race.
TEST(InPlaceUpgrade, ACopysNameSwappedWithALinkReachesNothing) {
    constexpr int Tries = 20;
    const auto [game, clean] = old_game_and_its_upgrade();
    ASSERT_FALSE(HasFailure());
    const Files upgraded = files_below(clean);
    for (const auto& [name, bytes] : files_below(game)) make_file("witness/" + name, "the user's " + name);
    make_file("witness/mine.txt", "mine");
    const Files witness = stamps_below("witness");

    for (const std::string copy : {"upgrading.tmp", "upgraded.tmp"}) {
        for (int attempt = 0; attempt < Tries; ++attempt) {
            SCOPED_TRACE(fmt::format("{}, try {}", copy, attempt));
            const std::string raced = fresh_copy(game, "raced.rpgdir");
            fs::create_directory_symlink(absolute_path("witness"), raced + "/swapped");
            {
                const NameSwapper swapper(raced + "/" + copy, raced + "/swapped");
                start_in_child(raced);
            }
            ASSERT_EQ(stamps_below("witness"), witness);
            const Files left = files_in(raced);
            EXPECT_TRUE(left == files_in(game) || left == files_in(clean))
                << testing::PrintToString(differences(left, files_in(clean)));
            // The other process's link may be left under either name, which the player never removes, and the copy
            // under the other name, as the race left them.
            fs::remove_all(raced + "/swapped");
            for (const std::string name : {"upgrading.tmp", "upgraded.tmp"}) {
                if (fs::is_symlink(raced + "/" + name)) fs::remove(raced + "/" + name);
            }
            ASSERT_EQ(start_in_child(raced).exit_code, EXIT_SUCCESS);
            ASSERT_THAT(differences(files_below(raced), upgraded), IsEmpty());
            ASSERT_EQ(stamps_below("witness"), witness);
        }
    }
}

// A folder of the user's, of 30 entries, beside the game's lumps.
fs::path make_users_folder(const fs::path& folder) {
    constexpr int Entries = 30;
    make_witness(folder);
    for (int entry = static_cast<int>(folder_state(folder).size()) - 1; entry < Entries; ++entry) {
        make_file((folder / fmt::format("entry{}.lmp", entry)).native(), fmt::format("the user's entry {}", entry));
    }
    return folder;
}

// Where the folder of this inode now stands among the entries of the game's folder.
fs::path now_named(const std::string& game, ino_t inode) {
    for (const auto& entry : fs::directory_iterator(game)) {
        struct stat status {};
        if (lstat(entry.path().c_str(), &status) == 0 && status.st_ino == inode) return entry.path();
    }
    return {};
}

// Another process of the user's exchanges a folder of the user's with the copy right before or right after the copy
// takes its finished name, or puts one at that name before a start. That folder keeps every entry, and the game ends
// old or upgraded after one more start.
TEST(InPlaceUpgrade, AFolderOfTheUsersInTheCopysPlaceKeepsEveryEntry) {
    const auto [game, clean] = old_game_and_its_upgrade();
    ASSERT_FALSE(HasFailure());
    const struct {
        std::string_view what;
        std::optional<slots::FolderStep> exchanged_at;
    } moments[] = {
        {"exchanged right before the rename", slots::FolderStep::Renaming},
        {"exchanged right after the rename", slots::FolderStep::Renamed},
        {"standing at upgraded.tmp before a start", std::nullopt},
    };
    for (const auto& [what, exchanged_at] : moments) {
        SCOPED_TRACE(what);
        const std::string raced = fresh_copy(game, "raced.rpgdir");
        const fs::path mine = make_users_folder(raced + "/mine");
        const auto before = folder_state(mine);
        struct stat status {};
        ASSERT_EQ(lstat(mine.c_str(), &status), 0);
        take_log();
        if (exchanged_at) {
            EXPECT_EQ(start_in_child(raced, {.exchange_at_step = exchanged_at, .exchange_with = mine}).exit_code,
                      EXIT_FAILURE);
            EXPECT_THAT(log_text(), HasSubstr("another process took the name of its copy"));
        } else {
            fs::rename(mine, raced + "/upgraded.tmp");
        }
        start_in_child(raced);
        const fs::path found = now_named(raced, status.st_ino);
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(folder_state(found), before);
        const Files lumps = files_in(raced);
        EXPECT_TRUE(lumps == files_in(game) || lumps == files_in(clean))
            << testing::PrintToString(differences(lumps, files_in(clean)));
    }
}

// A second player that finds the folder held waits for the first, which most often has nothing to upgrade. The first
// holds the lock until the second has begun to wait, and lets go of it then.
TEST(InterruptedUpgrade, ASecondPlayerWaitsForTheFirst) {
    const std::string game = GameBuilder().oldest_format().write_folder();
    const std::string upgraded = fresh_copy(game, "upgraded.rpgdir");
    ASSERT_EQ(start_in_child(upgraded).exit_code, EXIT_SUCCESS);
    std::array<int, 2> held{};
    std::array<int, 2> let_go{};
    ASSERT_EQ(pipe(held.data()), 0);
    ASSERT_EQ(pipe(let_go.data()), 0);
    std::fflush(nullptr);
    // In a process of its own, whose lock no other child shares.
    const int first_player = fork();
    if (first_player == 0) {
        close(let_go[1]);
        const FolderLock lock(game);
        const char taken = lock.held() ? 'h' : 'n';
        char told = 0;
        // Until the second player says that it waits, or has ended without a word.
        if (write(held[1], &taken, 1) != 1 || read(let_go[0], &told, 1) < 0) _exit(EXIT_FAILURE);
        _exit(told == 'w' ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    close(held[1]);
    close(let_go[0]);
    char taken = 0;
    ASSERT_EQ(read(held[0], &taken, 1), 1);
    close(held[0]);
    ASSERT_EQ(taken, 'h');

    const Outcome second = start_in_child(game, {.tell_when_waiting = let_go[1]});
    close(let_go[1]);
    EXPECT_EQ(second.exit_code, EXIT_SUCCESS);
    EXPECT_EQ(second.waits, 1);
    int status = 0;
    waitpid(first_player, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS) << "the first player was not waited for";
    EXPECT_THAT(differences(files_below(game), files_below(upgraded)), IsEmpty());
}

// Where no folder of the user's own can hold the folder's lock, another player may be upgrading the game: nothing of an
// upgrade's in the folder is touched. A game whose upgrade was interrupted would be played half upgraded, and stops.
TEST(InterruptedUpgrade, NothingOfAnUpgradeIsTouchedWithoutALock) {
    const std::string game = GameBuilder().map({"@."}).oldest_format().write_folder("old.rpgdir");
    const struct {
        slots::FolderStep killed_at;
        bool stops;
    } leftovers[] = {{slots::FolderStep::Renaming, false}, {slots::FolderStep::Renamed, true}};
    for (const auto& [killed_at, stops] : leftovers) {
        SCOPED_TRACE(stops ? "upgraded.tmp" : "upgrading.tmp");
        const std::string killed = fresh_copy(game, "killed.rpgdir");
        ASSERT_EQ(start_in_child(killed, {.stop_at_step = killed_at}).exit_code, Killed);
        const Files before = files_below(killed);
        make_file("data", "not a folder");
        make_file(environment_variable("HOME") + "/.cache", "not a folder");
        const ScopedVariable data("XDG_DATA_HOME", absolute_path("data"));
        const ScopedVariable runtime("XDG_RUNTIME_DIR", std::nullopt);
        take_log();
        const auto exits = throw_on_exit();
        if (stops) {
            EXPECT_THROW(hold_folder_for_upgrade(killed), ProgramExit);
            EXPECT_THAT(log_text(), HasSubstr("holds an upgrade that was interrupted, which can be finished only where "
                                              "the player can lock the folder"));
        } else {
            EXPECT_FALSE(hold_folder_for_upgrade(killed)->held());
            EXPECT_THAT(log_text(), HasSubstr("is played from a copy, and not upgraded in place: no folder of the "
                                              "user's own can hold its lock"));
        }
        EXPECT_THAT(differences(files_below(killed), before), IsEmpty());
    }
}

// What another user or the author put under a copy's name, or what merely looks like a copy of the player's.
const struct {
    std::string_view what;
    std::function<void(const fs::path& at)> plant;
} PlantedAtACopysName[] = {
    {"a file", [](const fs::path& at) { make_file(at.native(), "the author's"); }},
    {"a link to a file",
     [](const fs::path& at) {
         make_file("outside/file", "the user's");
         fs::create_symlink(absolute_path("outside/file"), at);
     }},
    {"a file with two names",
     [](const fs::path& at) {
         make_file("outside/twice", "the user's");
         fs::create_hard_link("outside/twice", at);
     }},
    {"a link to a folder",
     [](const fs::path& at) {
         make_file("outside/folder/mine.txt", "the user's");
         fs::create_directory_symlink(absolute_path("outside/folder"), at);
     }},
    {"a folder that holds a file named like the record",
     [](const fs::path& at) {
         make_file((at / "upgrade.record").native(), "files of an upgrade of 1 2 in 3 4\nend\n");
         make_file((at / "notes.txt").native(), "the author's notes");
         make_file((at / "sub/deep.txt").native(), "deeper");
     }},
    {"a private flat folder of the user's",
     [](const fs::path& at) {
         make_users_folder(at);
         fs::permissions(at, fs::perms::owner_all);
     }},
    {"an empty private folder",
     [](const fs::path& at) {
         fs::create_directory(at);
         fs::permissions(at, fs::perms::owner_all);
     }},
};

// Whatever stands under a copy's name and is not what the player left there stays as it is: a current game
// plays beside it, and an old one stops with a message that names it and says what to do.
TEST(InterruptedUpgrade, WhatThePlayerDidNotLeaveUnderACopysNameStays) {
    int games = 0;
    for (const std::string name : {"upgrading.tmp", "upgraded.tmp"}) {
        for (const auto& [what, plant] : PlantedAtACopysName) {
            for (const bool old : {false, true}) {
                SCOPED_TRACE(fmt::format("{} at {}, {} game", what, name, old ? "old" : "current"));
                fs::remove_all("outside");
                GameBuilder builder;
                if (old) builder.oldest_format();
                const std::string game = builder.write_folder(fmt::format("planted{}.rpgdir", games++));
                plant(fs::path(game) / name);
                const Files before = stamps_below(game);
                const Files outside = fs::exists("outside") ? stamps_below("outside") : Files();

                take_log();
                EXPECT_EQ(start_in_child(game).exit_code, old ? EXIT_FAILURE : EXIT_SUCCESS);
                if (old) {
                    EXPECT_THAT(log_text(),
                                HasSubstr("Impossible to upgrade game: " + game + "/" + name + " stands where"));
                    EXPECT_THAT(log_text(), HasSubstr("move it out of the game's folder"));
                }
                EXPECT_EQ(stamps_below(game), before);
                if (!outside.empty()) {
                    EXPECT_EQ(stamps_below("outside"), outside);
                }
            }
        }
    }
}

}  // namespace
}  // namespace zyr
