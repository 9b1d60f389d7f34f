// An unlumped game is upgraded in its own folder, which may be the only copy. Whatever stops the upgrade, a kill or a
// write that fails, the folder must hold the old game or the new one.

#include <dlfcn.h>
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
#include <filesystem>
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

int refuse(int error) {
    ++refused_calls;
    errno = error;
    return -1;
}

}  // namespace

// These stand in front of the system's own.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int mkdir(const char* name, mode_t mode) {
    static const auto real = reinterpret_cast<int (*)(const char*, mode_t)>(dlsym(RTLD_NEXT, "mkdir"));
    return no_room_for_folders ? refuse(ENOSPC) : real(name, mode);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int mkdirat(int folder, const char* name, mode_t mode) {
    static const auto real = reinterpret_cast<int (*)(int, const char*, mode_t)>(dlsym(RTLD_NEXT, "mkdirat"));
    return no_room_for_folders ? refuse(ENOSPC) : real(folder, name, mode);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int linkat(int from_folder, const char* from, int to_folder, const char* to, int flags) {
    static const auto real =
        reinterpret_cast<int (*)(int, const char*, int, const char*, int)>(dlsym(RTLD_NEXT, "linkat"));
    return no_second_names ? refuse(EPERM) : real(from_folder, from, to_folder, to, flags);
}

namespace zyr {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::IsEmpty;
using Files = std::map<std::string, std::string>;

constexpr int Killed = 3;

// Every open for writing, and every write, is a change. The child ends at once before the one it was told to stop at.
int changes_seen = 0;
int stop_at_change = 0;

void count_change() {
    if (++changes_seen == stop_at_change) _exit(Killed);
}

int report_to = -1;

// Where the child stops, or exchanges the copy with a folder of the user's, as another process could.
std::optional<slots::FolderStep> stop_at_step;
std::optional<slots::FolderStep> exchange_at_step;
std::string exchanged_with;

void act_at_step(slots::FolderStep step, std::string_view path) {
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

[[noreturn]] void report_and_exit(int code) {
    const std::array<int, 2> report{changes_seen, refused_calls};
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
    // The copy's name is exchanged with this folder's once, at that step.
    std::optional<slots::FolderStep> exchange_at_step;
    std::string exchange_with;
};

struct Outcome {
    int exit_code = 0;  // Killed if it was stopped; EXIT_FAILURE after a fatal error.
    int changes = 0;
    int refused_calls = 0;  // To mkdir() and linkat(), as the start asked.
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
        stop_at_change = start.stop_at_change;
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
    std::array<int, 2> report{};
    if (read(pipe_ends[0], report.data(), sizeof report) != sizeof report) report = {};
    close(pipe_ends[0]);
    Outcome outcome{.changes = report[0], .refused_calls = report[1]};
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

// The names of the files that are not the same in both, or not in both.
std::vector<std::string> differences(const Files& left, const Files& right) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : left) {
        if (!right.contains(name) || right.at(name) != bytes) names.push_back(name);
    }
    for (const auto& [name, bytes] : right) {
        if (!left.contains(name)) names.push_back(name);
    }
    return names;
}

int count_substrings(std::string_view text, std::string_view part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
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

TEST_P(KilledUpgrade, ResumesToTheBytesOfAnUpgradeThatRanThrough) {
    const std::string game = GameBuilder().map({"@."}).map(1, {".."}).oldest_format().write_folder("old.rpgdir");
    const Outcome clean_run = start_in_child(fresh_copy(game, "clean.rpgdir"));
    ASSERT_EQ(clean_run.exit_code, EXIT_SUCCESS);
    const Files clean = files_below("clean.rpgdir");
    // The copy must make no difference to what the upgrade makes of the game.
    ASSERT_EQ(start_in_child(fresh_copy(game, "direct.rpgdir"), {.in_place = false}).exit_code, EXIT_SUCCESS);
    ASSERT_THAT(differences(files_below("direct.rpgdir"), clean), IsEmpty());

    for (const int stop : moments_to_stop(clean_run.changes)) {
        const std::string cut = fresh_copy(game, "cut.rpgdir");
        ASSERT_EQ(start_in_child(cut, {.stop_at_change = stop}).exit_code, Killed);
        ASSERT_EQ(start_in_child(cut).exit_code, EXIT_SUCCESS) << "stopped before change " << stop;
        ASSERT_THAT(differences(files_below(cut), clean), IsEmpty()) << "stopped before change " << stop;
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
            // As after any earlier start, the user has a folder for the locks of game folders.
            fs::create_directories(fs::path(environment_variable("HOME")) / ".local/share/ZYRKANTE/locks");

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

// Only what an upgrade of this very game left is finished: a copy that holds a file which its record does not list,
// or one whose record was cut off or belongs to another game's upgrade, stays as it is, and the game stays old.
TEST(InterruptedUpgrade, AFinishedCopyThatIsNotExactlyWhatTheUpgradeLeftIsLeftAlone) {
    const std::string game = GameBuilder().map({"@."}).oldest_format().write_folder("old.rpgdir");
    const std::string finished = fresh_copy(game, "finished.rpgdir");
    ASSERT_EQ(start_in_child(finished, {.stop_at_step = slots::FolderStep::Renamed}).exit_code, Killed);
    const std::string record = contents_of(finished + "/upgraded.tmp/upgrade.record");
    make_file("private/secret", "secret");
    const struct {
        std::string_view what;
        std::function<void(const std::string& copy)> spoil;
    } spoilt[] = {
        {"an unlisted second name of someone's file",
         [](const std::string& copy) { fs::create_hard_link("private/secret", copy + "/quest.dt9"); }},
        {"an unlisted file of the user's", [](const std::string& copy) { make_file(copy + "/notes.txt", "mine"); }},
        {"a listed file of another user's",
         [](const std::string& copy) { ASSERT_EQ(chown((copy + "/quest.gen").c_str(), 12345, 12345), 0); }},
        {"a listed file of another length",
         [](const std::string& copy) { make_file(copy + "/quest.gen", contents_of(copy + "/quest.gen") + "more"); }},
        {"a record cut off",
         [&](const std::string& copy) { make_file(copy + "/upgrade.record", record.substr(0, record.size() - 4)); }},
        {"the record of another game's upgrade",
         [&](const std::string& copy) {
             make_file(copy + "/upgrade.record", "files of an upgrade 1 2" + record.substr(record.find('\n')));
         }},
    };
    for (const auto& [what, spoil] : spoilt) {
        SCOPED_TRACE(what);
        if (what.ends_with("another user's") && geteuid() != 0) continue;  // Only root may give a file away.
        const std::string left = absolute_path("left.rpgdir");
        fs::remove_all(left);
        fs::copy(finished, left, fs::copy_options::recursive);
        spoil(left + "/upgraded.tmp");
        const Files before = files_below(left);
        take_log();
        finish_interrupted_upgrade(left);
        EXPECT_THAT(differences(files_below(left), before), IsEmpty());
        EXPECT_THAT(log_text(), HasSubstr(left + "/upgraded.tmp is not what an upgrade of this game left"));
        EXPECT_EQ(contents_of("private/secret"), "secret");
    }
}

// A downloaded folder may hold anything under the names of the copies. What they lead to is never touched.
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
        EXPECT_EQ(files_below("game"), (Files{{"a.lmp", "old a"}}));
        EXPECT_FALSE(fs::exists(fs::symlink_status("game/" + copy)));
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
            const Files left = files_below(raced);
            EXPECT_TRUE(left == files_below(game) || left == upgraded)
                << testing::PrintToString(differences(left, upgraded));
            fs::remove_all(raced + "/swapped");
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

// The game's own files, without what stands in its subfolders.
Files lumps_of(const std::string& game) {
    Files lumps = files_below(game);
    std::erase_if(lumps, [](const auto& entry) { return entry.first.find('/') != std::string::npos; });
    return lumps;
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
        const Files lumps = lumps_of(raced);
        EXPECT_TRUE(lumps == lumps_of(game) || lumps == lumps_of(clean))
            << testing::PrintToString(differences(lumps, lumps_of(clean)));
    }
}

// A leftover copy that the player cannot remove, here one too deep for it, is left and logged once. It keeps no
// current game from being played, and an old one stops with a message that names it.
TEST(InterruptedUpgrade, ALeftoverThatCannotBeRemovedIsNamedOnlyWhereItStopsAnUpgrade) {
    constexpr int TooDeep = 70;
    const std::string copy = "upgrading.tmp";
    for (const bool old : {false, true}) {
        SCOPED_TRACE(fmt::format("{}, {} game", copy, old ? "old" : "current"));
        GameBuilder builder;
        if (old) builder.oldest_format();
        const std::string game = builder.write_folder(fmt::format("{}{}.rpgdir", copy, old));
        std::string deepest = game + "/" + copy;
        for (int level = 0; level < TooDeep; ++level) deepest += "/deeper";
        fs::create_directories(deepest);
        make_file(game + "/" + copy + "/upgrade.record", "");  // The mark of a copy of the player's own.
        const Files before = files_below(game);

        take_log();
        EXPECT_EQ(start_in_child(game).exit_code, old ? EXIT_FAILURE : EXIT_SUCCESS);
        const std::string log = log_text();
        const std::string leftover = game + "/" + copy;
        EXPECT_EQ(count_substrings(log, "Could not remove " + leftover + "; it is left where it is"), 1) << log;
        EXPECT_EQ(count_substrings(log, "Removing "), 1) << log;
        if (old) {
            EXPECT_THAT(log, HasSubstr("Impossible to upgrade game: " + leftover + " stands where"));
        }
        EXPECT_THAT(differences(files_below(game), before), testing::ElementsAre(copy + "/upgrade.record"));
        EXPECT_TRUE(fs::is_directory(deepest));
    }
}

// A second player that finds the folder held waits a while for the first, which most often has nothing to upgrade.
TEST(InterruptedUpgrade, ASecondPlayerWaitsForTheFirst) {
    const std::string game = GameBuilder().write_folder();
    // In a process of its own, whose lock no other child shares.
    std::array<int, 2> pipe_ends{};
    ASSERT_EQ(pipe(pipe_ends.data()), 0);
    std::fflush(nullptr);
    const int first_player = fork();
    if (first_player == 0) {
        const FolderLock lock(game);
        const char held = 'h';
        if (write(pipe_ends[1], &held, 1) != 1) _exit(EXIT_FAILURE);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        _exit(EXIT_SUCCESS);
    }
    close(pipe_ends[1]);
    char held = 0;
    ASSERT_EQ(read(pipe_ends[0], &held, 1), 1);
    close(pipe_ends[0]);
    EXPECT_EQ(start_in_child(game).exit_code, EXIT_SUCCESS);
    waitpid(first_player, nullptr, 0);
}

// A folder of the user's at the copy's name that holds no record is not a copy that the player made, however private
// and flat it is: it keeps every entry, a current game plays beside it, and an old one stops with a message naming it.
TEST(InterruptedUpgrade, AUsersFolderWithoutTheRecordAtTheCopysNameKeepsEveryEntry) {
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "old game" : "current game");
        GameBuilder builder;
        if (old) builder.oldest_format();
        const std::string game = builder.write_folder(fmt::format("unrecorded{}.rpgdir", old));
        const std::string copy = game + "/upgrading.tmp";
        make_file(copy + "/notes.txt", "the user's notes");
        make_file(copy + "/upgrade.record.bak", "the user's backup");
        fs::permissions(copy, fs::perms::owner_all);
        const auto before = folder_state(copy);

        take_log();
        EXPECT_EQ(start_in_child(game).exit_code, old ? EXIT_FAILURE : EXIT_SUCCESS);
        EXPECT_EQ(folder_state(copy), before);
        if (old) {
            EXPECT_THAT(log_text(), HasSubstr("Impossible to upgrade game: " + copy + " stands where"));
        }
    }
}

}  // namespace
}  // namespace zyr
