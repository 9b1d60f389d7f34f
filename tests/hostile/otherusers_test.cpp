// The real player run by one user among what another user has planted: in a shared folder with the sticky bit, where
// anybody may add a name but only its owner may take it away, and in a folder for temporary files without it, where
// anybody may rename anything. Only root can play two users, so the tests are skipped otherwise.

#include <acl/libacl.h>
#include <fcntl.h>
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <set>

#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/ownfolder.h"
#include "foundation/ownfiles/temporarynames.h"
#include "foundation/ownfiles/workingfolder.h"
#include "foundation/paths.h"
#include "gamekit/gamebuilder.h"
#include "harness/program.h"
#include "support/accounts.h"
#include "support/fullmount.h"
#include "support/linkrace.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

constexpr uid_t Player = 65534;  // Whom ProgramSetting::as_ordinary_user becomes.
constexpr uid_t Other = 4321;
constexpr int Tries = 20;

// Lets both users reach the test's folders, and gives the player a home of its own, for the saves it keeps there.
void open_test_folder_to_users() {
    const fs::path work = fs::current_path();
    fs::permissions(work.parent_path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(work, fs::perms::all);
    ASSERT_EQ(lchown(environment_variable("HOME").c_str(), Player, Player), 0);
}

void belongs_to(const fs::path& path, uid_t user) {
    ASSERT_EQ(lchown(path.c_str(), user, user), 0) << path;
}

// A folder of the player's own, with files in it.
fs::path make_players_witness(const fs::path& folder) {
    make_witness(folder);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) belongs_to(entry.path(), Player);
    belongs_to(folder, Player);
    return folder;
}

ProgramSetting as_player(const fs::path& temporary) {
    return {.environment = {{"TMPDIR", temporary.native()}}, .as_ordinary_user = true};
}

fs::path players_temporary_folder(const fs::path& folder) {
    fs::create_directory(folder);
    belongs_to(folder, Player);
    return folder;
}

// "keys", a recording that ends the game soon, which the player may read.
void write_keys_that_quit_soon() {
    KeyRecording().idle(3).quit().write("keys");
    fs::permissions("keys", fs::perms::all);
}

// The bytes of an archive whose new game saves itself in slot 1.
std::string game_that_saves_itself() {
    return contents_of(GameBuilder()
                           .script(1, {zs::cmd(zs::Cmd::SaveInSlot, 1)})
                           .word(Gen::NewGameScript, 1)
                           .write_archive("original.rpg"));
}

struct SavesLink {
    std::string_view what;
    uid_t link_owner;
    uid_t folder_owner;
    bool followed;
};

constexpr SavesLink SavesLinks[] = {
    {"the player's link to its own folder", Player, Player, false},  // A downloaded game may bring one.
    {"another user's link to the player's folder", Other, Player, false},
    {"the player's link to another user's folder", Player, Other, false},
};

// The log, a saves folder and the first screenshot's name, planted by another user beside a game that saves itself.
TEST(HostileOtherUsers, InAStickyFolderTheirPlantsAreNeitherWrittenNorFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may play one user among another's files";
    open_test_folder_to_users();
    const std::string game_bytes = game_that_saves_itself();
    const KeyRecording keys = KeyRecording().idle(3).press(Key::F12).idle(3).quit();
    for (const SavesLink& saves : SavesLinks) {
        const fs::path here = fs::absolute(std::string(saves.what));
        const fs::path shared = here / "shared";
        fs::create_directories(shared);
        fs::permissions(here, fs::perms::all);
        fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
        const fs::path witness = make_players_witness(here / "witness");
        const fs::path saves_folder = here / "saves";
        fs::create_directory(saves_folder);
        belongs_to(saves_folder, saves.folder_owner);

        const std::string game = (shared / "quest.rpg").native();
        make_file(game, game_bytes);
        belongs_to(game, Player);
        make_file((shared / "g_debug.txt").native(), "another user's log\n");
        fs::permissions(shared / "g_debug.txt",
                        fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec);
        belongs_to(shared / "g_debug.txt", Other);
        fs::create_directory_symlink(saves_folder, shared / "quest.saves");
        belongs_to(shared / "quest.saves", saves.link_owner);
        fs::create_symlink(witness / "private", shared / "quest0000.bmp");
        belongs_to(shared / "quest0000.bmp", Other);
        const auto witness_before = folder_state(witness);
        const auto log_before = folder_state(shared / "g_debug.txt");
        const auto saves_before = folder_state(saves_folder);

        const ProgramRun run = autotest(keys, {game}, as_player(players_temporary_folder(here / "tmp")));
        EXPECT_EQ(run.exit_code, 0) << saves.what << "\n" << run.output;
        EXPECT_EQ(folder_state(witness), witness_before) << saves.what;
        EXPECT_EQ(folder_state(shared / "g_debug.txt"), log_before) << saves.what;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(shared / "quest0001.bmp"))) << saves.what;
        if (saves.followed) {
            EXPECT_TRUE(fs::is_regular_file(saves_folder / "0.rsav")) << saves.what;
        } else {
            EXPECT_EQ(folder_state(saves_folder), saves_before) << saves.what;
            const fs::path kept = fs::path(environment_variable("HOME")) / ".local/share/ZYRKANTE/quest/saves/0.rsav";
            EXPECT_TRUE(fs::is_regular_file(kept)) << saves.what;
            fs::remove(kept);
        }
    }
}

struct OthersSavesFolder {
    std::string_view what;
    fs::perms game_folder;
    fs::perms saves_folder;
};

constexpr fs::perms OpenToAll = fs::perms::all;
constexpr fs::perms Sticky = fs::perms::all | fs::perms::sticky_bit;
constexpr fs::perms ClosedToOthers = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec;

constexpr OthersSavesFolder OthersSavesFolders[] = {
    {"open to all", Sticky, OpenToAll},
    {"open to all with the sticky bit", Sticky, Sticky},
    {"closed to others", Sticky, ClosedToOthers},
    {"in a game folder open to all without the sticky bit", OpenToAll, OpenToAll},
};

// Whatever its rights, another user's real saves folder beside a game neither receives the user's saves nor keeps
// them from being made.
TEST(HostileOtherUsersSaves, AnotherUsersSavesFolderBesideTheGameIsLeftAlone) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may play one user among another's files";
    open_test_folder_to_users();
    const std::string game_bytes = game_that_saves_itself();
    const fs::path users_own = fs::path(environment_variable("HOME")) / ".local/share/ZYRKANTE/quest/saves";
    for (const OthersSavesFolder& saves : OthersSavesFolders) {
        const fs::path here = fs::absolute(std::string(saves.what));
        const fs::path shared = here / "shared";
        fs::create_directories(shared);
        fs::permissions(here, fs::perms::all);
        fs::permissions(shared, saves.game_folder);
        const std::string game = (shared / "quest.rpg").native();
        make_file(game, game_bytes);
        belongs_to(game, Player);
        const fs::path theirs = shared / "quest.saves";
        fs::create_directory(theirs);
        make_file((theirs / "0.rsav").native(), "another user's save\n");
        belongs_to(theirs / "0.rsav", Other);
        belongs_to(theirs, Other);
        fs::permissions(theirs, saves.saves_folder);
        const auto before = folder_state(theirs);

        const ProgramRun run =
            autotest(KeyRecording().idle(3).quit(), {game}, as_player(players_temporary_folder(here / "tmp")));
        EXPECT_EQ(run.exit_code, 0) << saves.what << "\n" << run.output;
        EXPECT_EQ(folder_state(theirs), before) << saves.what;
        EXPECT_TRUE(fs::is_regular_file(users_own / "0.rsav")) << saves.what;
        fs::remove(users_own / "0.rsav");
    }
}

// A name that the player could give its working folder.
fs::path working_folder_name(const fs::path& folder, std::string_view time, std::uint64_t number) {
    return folder / fmt::format("zyrkante{}.{:020}.tmp", time, number);
}

// Another user puts a link to the player's own files under a working folder's name, and then renames the player's
// working folder away as soon as it is made, and puts such a link in its place. Returns once the first link is there,
// so that the other user has surely acted before the player starts.
pid_t start_taking_working_folders(const fs::path& temporary, const fs::path& witness) {
    std::array<int, 2> pipe_ends{};
    EXPECT_EQ(pipe(pipe_ends.data()), 0);
    const pid_t taker = fork();
    if (taker != 0) {
        close(pipe_ends[1]);
        char acted = 0;
        EXPECT_EQ(read(pipe_ends[0], &acted, 1), 1) << "the other user never acted";
        close(pipe_ends[0]);
        return taker;
    }
    if (setgid(Other) != 0 || setuid(Other) != 0) _exit(EXIT_FAILURE);
    const fs::path planted = working_folder_name(temporary, "20200101000000", 1);
    if (symlink(witness.c_str(), planted.c_str()) != 0 || write(pipe_ends[1], "a", 1) != 1) _exit(EXIT_FAILURE);
    for (int taken = 0;;) {
        const std::optional<fs::path> working = working_folder_in(temporary);
        struct stat status {};
        if (!working || lstat(working->c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) continue;
        const fs::path away = temporary / fmt::format("taken{}", taken++);
        if (rename(working->c_str(), away.c_str()) == 0) symlink(witness.c_str(), working->c_str());
    }
}

TEST(HostileOtherUsers, AWorkingFolderTakenAwayLeavesWhatTheLinkInItsPlaceLeadsTo) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may play one user among another's files";
    open_test_folder_to_users();
    const std::string game = GameBuilder().map({"@."}).write_archive(fs::absolute("quest.rpg"));
    write_keys_that_quit_soon();
    for (int attempt = 0; attempt < Tries; ++attempt) {
        const fs::path here = fs::absolute(fmt::format("try {}", attempt));
        const fs::path temporary = here / "tmp";
        fs::create_directories(temporary);
        fs::permissions(here, fs::perms::all);
        fs::permissions(temporary, fs::perms::all);  // Without the sticky bit.
        const fs::path witness = make_players_witness(here / "witness");
        const auto before = folder_state(witness);

        const pid_t taker = start_taking_working_folders(temporary, witness);
        Program player({"-autotest", "-replayinput", fs::absolute("keys"), game}, as_player(temporary));
        player.exit_code();
        kill(taker, SIGKILL);
        waitpid(taker, nullptr, 0);
        EXPECT_EQ(folder_state(witness), before) << "try " << attempt << "\n" << player.output();
    }
}

// What another user does in a folder for temporary files that all may write, without the sticky bit, to the user's own
// folder "mydata" there: over and over as the player runs, or once before it starts.
enum class Taking { RenameBackAndForth, ExchangeWithTheirs, RenameUsersToLeftover };

struct Taker {
    std::string_view what;
    Taking taking;
};

constexpr Taker Takers[] = {
    {"renames the user's folder to a working folder's name and back", Taking::RenameBackAndForth},
    {"exchanges the user's folder with a folder of theirs under a working folder's name", Taking::ExchangeWithTheirs},
    {"renames the user's folder to a working folder's name", Taking::RenameUsersToLeftover},
};

// Starts the other user's work, and returns once it has done it the first time, so that it has surely acted before the
// player starts, and goes on as the player runs.
pid_t start_taking(const Taker& taker, const fs::path& temporary, const fs::path& users) {
    std::array<int, 2> pipe_ends{};
    EXPECT_EQ(pipe(pipe_ends.data()), 0);
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(Other) != 0 || setuid(Other) != 0) _exit(EXIT_FAILURE);
        const fs::path leftover = working_folder_name(temporary, "20200101000000", 1);
        if (taker.taking == Taking::ExchangeWithTheirs && mkdir(leftover.c_str(), S_IRWXU) != 0) _exit(EXIT_FAILURE);
        for (bool told = false;; told = true) {
            const bool acted =
                taker.taking == Taking::RenameBackAndForth
                    ? rename(users.c_str(), leftover.c_str()) == 0 && rename(leftover.c_str(), users.c_str()) == 0
                    : renameat2(AT_FDCWD, users.c_str(), AT_FDCWD, leftover.c_str(), RENAME_EXCHANGE) == 0;
            if (!acted) _exit(EXIT_FAILURE);
            if (!told && write(pipe_ends[1], "a", 1) != 1) _exit(EXIT_FAILURE);
        }
    }
    close(pipe_ends[1]);
    char acted = 0;
    EXPECT_EQ(read(pipe_ends[0], &acted, 1), 1) << "the other user never acted";
    close(pipe_ends[0]);
    return child;
}

// The working folder is not made where another user may take it: the game plays, and nothing of the user's goes.
TEST(HostileOtherUsers, ASharedFolderForTemporaryFilesHoldsNoWorkingFolderAndLosesTheUsersNothing) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may play one user among another's files";
    open_test_folder_to_users();
    const std::string game = GameBuilder().map({"@."}).write_archive(fs::absolute("quest.rpg"));
    write_keys_that_quit_soon();
    constexpr int TriesEach = 3;
    for (const Taker& taker : Takers) {
        for (int attempt = 0; attempt < TriesEach; ++attempt) {
            SCOPED_TRACE(fmt::format("{}, try {}", taker.what, attempt));
            const fs::path here = fs::absolute(fmt::format("{} {}", taker.what, attempt));
            const fs::path temporary = here / "tmp";
            fs::create_directories(temporary);
            fs::permissions(here, fs::perms::all);
            fs::permissions(temporary, fs::perms::all);  // Without the sticky bit.
            fs::path users = make_players_witness(temporary / "mydata");
            fs::permissions(users, fs::perms::owner_all);  // As private as the player's own.
            auto before = folder_state(users);
            before.erase(".");  // Its own time changes as it is renamed.
            if (taker.taking == Taking::RenameUsersToLeftover) {
                const fs::path renamed = working_folder_name(temporary, "20200101000000", 1);
                fs::rename(users, renamed);
                users = renamed;
            }

            const bool while_running = taker.taking != Taking::RenameUsersToLeftover;
            const pid_t other = while_running ? start_taking(taker, temporary, users) : 0;
            Program player({"-autotest", "-replayinput", fs::absolute("keys"), game}, as_player(temporary));
            const int exit_code = player.exit_code();
            if (while_running) {
                kill(other, SIGKILL);
                int status = 0;
                waitpid(other, &status, 0);
                EXPECT_TRUE(WIFSIGNALED(status)) << "the other user stopped acting before the player ended";
            }
            EXPECT_EQ(exit_code, 0) << player.output();
            // Wherever the other user left it.
            std::optional<fs::path> found;
            for (const auto& entry : fs::directory_iterator(temporary)) {
                if (fs::exists(entry.path() / "inner/deeper")) found = entry.path();
            }
            ASSERT_TRUE(found) << "the user's folder is gone";
            auto after = folder_state(*found);
            after.erase(".");
            EXPECT_EQ(after, before);
            for (const auto& entry : fs::directory_iterator(*found)) {
                EXPECT_FALSE(entry.path().filename().native().starts_with(WorkingFolderMark)) << entry.path();
            }
        }
    }
}

// Another user makes ahead of the player every name that could be guessed for its working folder in the next seconds,
// in a sticky folder for temporary files that the player may use, and the user's runtime folder is full: the game
// still plays, with its working folder in the folder that it was given.
TEST(HostileOtherUsers, WorkingFolderNamesTakenAheadKeepNoGameFromPlaying) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may play one user among another's files";
    open_test_folder_to_users();
    const std::string game = GameBuilder().map({"@."}).write_archive(fs::absolute("quest.rpg"));
    write_keys_that_quit_soon();
    const fs::path temporary = fs::absolute("sticky");
    fs::create_directory(temporary);
    fs::permissions(temporary, fs::perms::all | fs::perms::sticky_bit);
    const FolderWithoutInodes runtime(fs::absolute("runtime"), Player);
    if (runtime.unavailable()) GTEST_SKIP() << *runtime.unavailable();

    // The player's names as earlier versions gave them, and today's with the smallest numbers, for each second.
    constexpr int Seconds = 20;
    constexpr std::uint64_t NumbersEach = 1001;
    const pid_t other = fork();
    if (other == 0) {
        if (setgid(Other) != 0 || setuid(Other) != 0) _exit(EXIT_FAILURE);
        const std::time_t now = std::time(nullptr);
        for (int second = 0; second < Seconds; ++second) {
            const std::time_t then = now + second;
            std::tm local{};
            localtime_r(&then, &local);
            const std::string time =
                fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                            local.tm_hour, local.tm_min, local.tm_sec);
            for (std::uint64_t number = 0; number < NumbersEach; ++number) {
                const fs::path earlier = temporary / fmt::format("zyrkante{}.{}.tmp", time, number);
                if (mkdir(earlier.c_str(), S_IRWXU) != 0 ||
                    mkdir(working_folder_name(temporary, time, number).c_str(), S_IRWXU) != 0) {
                    _exit(EXIT_FAILURE);
                }
            }
        }
        _exit(EXIT_SUCCESS);
    }
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS) << "the other user could not make the names";

    const fs::path dead = working_folder_name(temporary, "20200101000000", 1);
    fs::create_directory(dead);
    struct stat made {};
    ASSERT_EQ(lstat(dead.c_str(), &made), 0);
    make_file((dead / mark_name(made.st_ino)).native());
    belongs_to(dead / mark_name(made.st_ino), Player);
    belongs_to(dead, Player);
    fs::permissions(dead, fs::perms::owner_all);

    ProgramSetting setting = as_player(temporary);
    setting.environment["XDG_RUNTIME_DIR"] = fs::absolute("runtime").native();
    const ProgramRun run = run_program({"-autotest", "-replayinput", fs::absolute("keys"), game}, setting);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    // A later start removes what a dead player left beside its own working folder, so it was made there.
    EXPECT_FALSE(fs::exists(dead));
    std::size_t left = 0;
    for (const auto& entry : fs::directory_iterator(temporary)) {
        struct stat status {};
        EXPECT_TRUE(lstat(entry.path().c_str(), &status) == 0 && status.st_uid == Other) << entry.path();
        ++left;
    }
    EXPECT_EQ(left, 2 * Seconds * NumbersEach);
}

// Another user who may only read the game's folder opens it and holds a lock on it, for as long as this lives.
class OtherUsersLock {
public:
    explicit OtherUsersLock(const fs::path& folder) {
        std::array<int, 2> pipe_ends{};
        EXPECT_EQ(pipe(pipe_ends.data()), 0);
        locker_ = fork();
        if (locker_ == 0) {
            const int opened =
                setgid(Other) == 0 && setuid(Other) == 0 ? open(folder.c_str(), O_RDONLY | O_DIRECTORY) : -1;
            const char held = opened >= 0 && flock(opened, LOCK_EX) == 0 ? 'h' : 'n';
            if (write(pipe_ends[1], &held, 1) != 1) _exit(EXIT_FAILURE);
            pause();
            _exit(EXIT_SUCCESS);
        }
        close(pipe_ends[1]);
        char held = 0;
        EXPECT_EQ(read(pipe_ends[0], &held, 1), 1);
        EXPECT_EQ(held, 'h') << "the other user could not lock " << folder;
        close(pipe_ends[0]);
    }
    OtherUsersLock(const OtherUsersLock&) = delete;
    ~OtherUsersLock() {
        kill(locker_, SIGKILL);
        waitpid(locker_, nullptr, 0);
    }

private:
    pid_t locker_ = -1;
};

// Only the user's own players may keep it from a game, whether the game needs no upgrade or one.
TEST(HostileOtherUsers, TheirLockOnAGameFolderKeepsNoGameFromPlaying) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may play one user among another's files";
    open_test_folder_to_users();
    write_keys_that_quit_soon();
    for (const bool old : {false, true}) {
        GameBuilder builder;
        builder.map({"@."});
        if (old) builder.oldest_format();
        const fs::path game = builder.write_folder(fs::absolute(old ? "old.rpgdir" : "current.rpgdir"));
        for (const auto& entry : fs::recursive_directory_iterator(game)) belongs_to(entry.path(), Player);
        belongs_to(game, Player);
        fs::permissions(game, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);

        const OtherUsersLock lock(game);
        const ProgramRun run = run_program({"-autotest", "-replayinput", fs::absolute("keys"), game},
                                           as_player(players_temporary_folder(fs::absolute(game.stem()))));
        EXPECT_EQ(run.exit_code, 0) << (old ? "old" : "current") << "\n" << run.output;
    }
}

// Renames as another user would, and waits until that is done.
void rename_as_other_user(const std::vector<std::pair<fs::path, fs::path>>& renames) {
    const pid_t renamer = fork();
    if (renamer == 0) {
        if (setgid(Other) != 0 || setuid(Other) != 0) _exit(EXIT_FAILURE);
        for (const auto& [from, to] : renames) {
            if (rename(from.c_str(), to.c_str()) != 0) _exit(EXIT_FAILURE);
        }
        _exit(EXIT_SUCCESS);
    }
    int status = 0;
    ASSERT_EQ(waitpid(renamer, &status, 0), renamer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS);
}

// In a game folder and a saves folder that anybody may write without the sticky bit, another user renames the player's
// own files to the names of its leftovers. Nothing there is swept, so nothing of the player's is lost.
TEST(HostileOtherUsers, InASharedFolderTheirRenamesToLeftoverNamesLoseNothing) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may play one user among another's files";
    open_test_folder_to_users();
    const fs::path here = fs::absolute("shared game");
    fs::create_directory(here);
    const fs::path game = GameBuilder().archinym("lantern").write_folder((here / "quest.rpgdir").native());
    const fs::path saves = here / "quest.saves";
    make_file((game / "notes.txt").native(), "the player's notes");
    make_file((game / "archinym.bak").native(), "the player's backup");
    make_file((saves / "1.rsav").native(), "the player's earlier save");
    for (const auto& entry : fs::recursive_directory_iterator(here)) belongs_to(entry.path(), Player);
    belongs_to(here, Player);
    for (const fs::path& folder : {here, game, saves})
        fs::permissions(folder, fs::perms::all);  // Without the sticky bit.
    const fs::path notes = game / unique_temporary_spelling("lantern.gen");
    const fs::path backup = game / unique_temporary_spelling("archinym.lmp");
    const fs::path save = saves / unique_temporary_spelling("1.rsav");
    rename_as_other_user({{game / "notes.txt", notes}, {game / "archinym.bak", backup}, {saves / "1.rsav", save}});

    const ProgramRun run =
        autotest(KeyRecording().idle(3).quit(), {game.native()}, as_player(players_temporary_folder(here / "tmp")));
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(contents_of(notes.native()), "the player's notes");
    EXPECT_EQ(contents_of(backup.native()), "the player's backup");
    EXPECT_EQ(contents_of(save.native()), "the player's earlier save");
}

// The log and its archive are the player's own names too. In a folder that anybody may write without the sticky
// bit, beside the game or where the player is started, another user renames the player's files to them: the log goes
// elsewhere, and neither file is read, cut or lost.
TEST(HostileOtherUsers, BesideASharedGameTheirRenamesToTheLogsNamesLoseNothing) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may play one user among another's files";
    open_test_folder_to_users();  // The folder where the player starts is open to all.
    const fs::path here = fs::absolute("shared game");
    fs::create_directory(here);
    const fs::path game = GameBuilder().write_folder((here / "quest.rpgdir").native());
    const std::string notes = "the player's notes\n";
    const std::string report(300 * 1024, 'r');  // Longer than the log's archive keeps.
    for (const fs::path& folder : {here, fs::current_path()}) {
        make_file((folder / "notes.txt").native(), notes);
        make_file((folder / "report.txt").native(), report);
        belongs_to(folder / "notes.txt", Player);
        belongs_to(folder / "report.txt", Player);
    }
    for (const auto& entry : fs::recursive_directory_iterator(here)) belongs_to(entry.path(), Player);
    belongs_to(here, Player);
    fs::permissions(here, fs::perms::all);  // Without the sticky bit.
    for (const fs::path& folder : {here, fs::current_path()}) {
        rename_as_other_user(
            {{folder / "notes.txt", folder / "g_debug.txt"}, {folder / "report.txt", folder / "g_debug_archive.txt"}});
    }

    const ProgramRun run =
        autotest(KeyRecording().idle(3).quit(), {game.native()}, as_player(players_temporary_folder(here / "tmp")));
    EXPECT_EQ(run.exit_code, 0) << run.output;
    for (const fs::path& folder : {here, fs::current_path()}) {
        EXPECT_EQ(contents_of((folder / "g_debug.txt").native()), notes) << folder;
        EXPECT_TRUE(contents_of((folder / "g_debug_archive.txt").native()) == report)
            << "the archive in " << folder << " was rewritten";
    }
}

// The places where the player keeps or writes files of the user's, each of which an ACL may open to another user.
enum class Place { StartFolder, GameFolder, SavesFolder, Temporary, Runtime, Home };
struct PlaceName {
    Place place;
    std::string_view what;
};
constexpr PlaceName Places[] = {{Place::StartFolder, "the start folder"}, {Place::GameFolder, "the game folder"},
                                {Place::SavesFolder, "the saves folder"}, {Place::Temporary, "TMPDIR"},
                                {Place::Runtime, "XDG_RUNTIME_DIR"},      {Place::Home, "HOME"}};

// An ACL that lets the other user in, or one that does not.
struct Entry {
    std::string_view what;
    const char* text;
    bool on_parent;  // As the parent's default, which the place takes as it is made.
    bool lets_in;    // Whether the other user may then write in the place.
};
constexpr Entry Entries[] = {
    {"an entry for the other user", "u::rwx,u:4321:rwx,g::r-x,m::rwx,o::r-x", false, true},
    {"an entry for a group of theirs", "u::rwx,g::r-x,g:4321:rwx,m::rwx,o::r-x", false, true},
    {"a default entry on the parent", "u::rwx,u:4321:rwx,g::r-x,m::rwx,o::r-x", true, true},
    {"an entry whose mask denies write", "u::rwx,u:4321:rwx,g::r-x,m::r-x,o::r-x", false, false},
};

constexpr gid_t PlayersPrivateGroup = 47110;

bool set_acl(const fs::path& path, const char* text, acl_type_t type) {
    acl_t list = acl_from_text(text);
    const bool set = list && acl_set_file(path.c_str(), type, list) == 0;
    if (list) acl_free(list);
    return set;
}

// The names that the other user renames the player's files to: leftovers of the player's, in the unique spelling and
// the old one, and the log's.
std::vector<std::pair<std::string, std::string>> renamed_files(Place place) {
    const bool saves = place == Place::SavesFolder;
    return {
        {"notes.txt", saves ? "1.rsav.~zyrkante-0a1b2c3d-4e5f6071.tmp" : "lantern.gen.~zyrkante-0a1b2c3d-4e5f6071.tmp"},
        {"report.txt", saves ? "1.rsav.tmp" : "lantern.gen.tmp"},
        {"diary.txt", "g_debug.txt"},
        {"letter.txt", "g_debug_archive.txt"}};
}

std::set<std::string> names_in(const fs::path& folder, bool hidden_too) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().native();
        if (hidden_too || !name.starts_with('.')) names.insert(name);
    }
    names.erase("program-output.txt");  // The test's own.
    names.erase("recorded.keys");
    return names;
}

// One place with one entry: the player plays a game that saves itself and takes a screenshot. Where the entry lets
// the other user write there, what they renamed there stays whole, and nothing of the player's is added there.
void expect_acl_keeps_player_out(const PlaceName& place, const Entry& entry, const std::string& game_bytes) {
    const std::string story = fmt::format("{} with {}", place.what, entry.what);
    const fs::path start = fs::current_path();
    const fs::path here = start / fmt::format("{} {}", int(place.place), entry.what);
    const fs::path game_folder = here / "game";
    const fs::path runtime = here / "runtime";
    const fs::path temporary = here / "tmp";
    const fs::path home = here / "home";
    const fs::path watched = place.place == Place::StartFolder   ? start
                             : place.place == Place::GameFolder  ? game_folder
                             : place.place == Place::SavesFolder ? game_folder / "quest.saves"
                             : place.place == Place::Temporary   ? temporary
                             : place.place == Place::Runtime     ? runtime
                                                                 : home;
    fs::create_directory(here);
    fs::permissions(here, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    if (place.place == Place::SavesFolder) fs::create_directory(game_folder);
    if (entry.on_parent && place.place != Place::StartFolder) {
        ASSERT_TRUE(set_acl(watched.parent_path(), entry.text, ACL_TYPE_DEFAULT)) << story;
    }
    for (const fs::path& folder : {game_folder, runtime, temporary, home}) {
        fs::create_directory(folder);
        belongs_to(folder, Player);
    }
    if (!(entry.on_parent && place.place == Place::Runtime)) fs::permissions(runtime, fs::perms::owner_all);
    // TMPDIR is open to all, so that the player looks for its private folder, in XDG_RUNTIME_DIR first.
    if (place.place == Place::Runtime) fs::permissions(temporary, fs::perms::all);
    const std::string game = (game_folder / "quest.rpg").native();
    make_file(game, game_bytes);
    belongs_to(game, Player);
    if (place.place == Place::SavesFolder && !entry.on_parent) {
        fs::create_directory(watched);
        belongs_to(watched, Player);
    }
    if (place.place == Place::StartFolder) {
        belongs_to(start, Player);
        fs::permissions(start, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
    }
    // Under the player's private group, which the mode bits alone take for the user's own.
    if (fs::exists(watched)) {
        ASSERT_EQ(lchown(watched.c_str(), Player, PlayersPrivateGroup), 0) << story;
    }
    if (!entry.on_parent || place.place == Place::StartFolder) {
        ASSERT_TRUE(set_acl(watched, entry.text, ACL_TYPE_ACCESS)) << story;
    }
    const bool lets_in = entry.lets_in && !(entry.on_parent && place.place == Place::SavesFolder);
    std::vector<std::pair<fs::path, fs::path>> renames;
    const auto planted = lets_in ? renamed_files(place.place) : std::vector<std::pair<std::string, std::string>>{};
    for (const auto& [file, name] : planted) {
        make_file((watched / file).native(), "the player's " + file + "\n");
        fs::permissions(watched / file, fs::perms::owner_read | fs::perms::owner_write);
        belongs_to(watched / file, Player);
        renames.emplace_back(watched / file, watched / name);
    }
    if (lets_in) rename_as_other_user(renames);
    const std::set<std::string> names_before =
        lets_in ? names_in(watched, place.place != Place::Home) : std::set<std::string>{};

    ProgramSetting setting = as_player(temporary);
    setting.environment["HOME"] = home.native();
    setting.environment["XDG_RUNTIME_DIR"] = runtime.native();
    const KeyRecording keys = KeyRecording().idle(3).press(Key::F12).idle(3).quit();
    const ProgramRun run = autotest(keys, {game}, setting);
    EXPECT_EQ(run.exit_code, 0) << story << "\n" << run.output;
    if (lets_in) {
        for (const auto& [file, name] : renamed_files(place.place)) {
            EXPECT_EQ(contents_of((watched / name).native()), "the player's " + file + "\n") << story << ": " << name;
            EXPECT_EQ(fs::status(watched / name).permissions(), fs::perms::owner_read | fs::perms::owner_write)
                << story << ": " << name;
        }
        EXPECT_EQ(names_in(watched, place.place != Place::Home), names_before) << story;
    } else if (place.place == Place::SavesFolder || place.place == Place::GameFolder) {
        EXPECT_TRUE(fs::is_regular_file(game_folder / "quest.saves/0.rsav")) << story << ": saved as before";
    }
    if (place.place == Place::SavesFolder && entry.on_parent) {
        EXPECT_TRUE(fs::is_regular_file(watched / "0.rsav")) << story << ": saved in the folder that it made";
        EXPECT_EQ(fs::status(watched).permissions(), fs::perms::owner_all) << story;
    }
    if (place.place == Place::StartFolder) {
        ASSERT_EQ(acl_delete_def_file(start.c_str()) == 0 || errno == ENOTSUP, true);
        ASSERT_TRUE(set_acl(start, "u::rwx,g::rwx,o::rwx", ACL_TYPE_ACCESS));
        for (const auto& [file, name] : renamed_files(place.place)) fs::remove(start / name);
        belongs_to(start, 0);
        fs::permissions(start, fs::perms::all);
    }
}

// Mode bits do not tell who may write in a folder: its access ACL may let another user in. Every place where the player
// keeps the user's files is tried with each kind of entry.
TEST(HostileOtherUsersAcls, AnEntryThatLetsAnotherUserInKeepsThePlayersFilesOut) {
    // The player's private group, as Debian gives a user, named after them.
    const ScopedAccounts accounts({}, {PlayersPrivateGroup}, "", "nobody:x:47110:\n");
    if (accounts.why_not()) GTEST_SKIP() << *accounts.why_not();
    open_test_folder_to_users();
    if (!set_acl(fs::current_path(), "u::rwx,g::rwx,o::rwx", ACL_TYPE_ACCESS) ||
        !set_acl(fs::current_path(), "u::rwx,u:4321:rwx,g::rwx,m::rwx,o::rwx", ACL_TYPE_ACCESS) ||
        !set_acl(fs::current_path(), "u::rwx,g::rwx,o::rwx", ACL_TYPE_ACCESS)) {
        GTEST_SKIP() << "the test's file system keeps no ACLs";
    }
    const std::string game_bytes = game_that_saves_itself();
    for (const PlaceName& place : Places) {
        for (const Entry& entry : Entries) expect_acl_keeps_player_out(place, entry, game_bytes);
    }
}

// Without a home of the user's own, the log does not begin where the player is started, in a folder that all may
// write, where another user has renamed the user's private diary to the log's name: it goes to the user's private
// runtime folder, or else to standard error alone.
struct MissingHome {
    std::string_view what;
    bool home_shared;  // Else HOME is empty, as where it is unset.
    bool runtime;      // A private XDG_RUNTIME_DIR of the user's.
};
constexpr MissingHome MissingHomes[] = {
    {"HOME unset", false, false},
    {"HOME shared", true, false},
    {"HOME unset, with a runtime folder", false, true},
};

TEST(HostileOtherUsers, WithoutAHomeOfItsOwnTheLogLeavesTheirRenamedDiaryWhole) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may play one user among another's files";
    open_test_folder_to_users();  // The folder where the player starts is open to all.
    const std::string game_bytes = game_that_saves_itself();
    const std::string diary = "the user's diary\n";
    for (const MissingHome& missing : MissingHomes) {
        const fs::path here = fs::absolute(std::string(missing.what));
        fs::create_directories(here / "game");
        const std::string game = (here / "game/quest.rpg").native();
        make_file(game, game_bytes);
        for (const fs::path& path : {here / "game", fs::path(game)}) belongs_to(path, Player);
        make_file("diary.txt", diary);
        fs::permissions("diary.txt", fs::perms::owner_read | fs::perms::owner_write);
        belongs_to("diary.txt", Player);
        rename_as_other_user({{fs::absolute("diary.txt"), fs::absolute("g_debug.txt")}});

        ProgramSetting setting = as_player(players_temporary_folder(here / "tmp"));
        setting.environment["HOME"] = "";
        if (missing.home_shared) {
            fs::create_directory(here / "home");
            fs::permissions(here / "home", fs::perms::all);
            setting.environment["HOME"] = (here / "home").native();
        }
        setting.environment["XDG_RUNTIME_DIR"] = missing.runtime ? players_temporary_folder(here / "runtime") : "";
        const ProgramRun run = autotest(KeyRecording().idle(3).quit(), {game}, setting);
        EXPECT_EQ(run.exit_code, 0) << missing.what << "\n" << run.output;
        EXPECT_EQ(contents_of("g_debug.txt"), diary) << missing.what;
        EXPECT_EQ(fs::status("g_debug.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write)
            << missing.what;
        EXPECT_FALSE(fs::exists("g_debug_archive.txt")) << missing.what;
        fs::remove("g_debug.txt");
    }
}

// At the game browser the pictures would go where the player was started, which here all may write: they go to the
// user's private folder instead, where no other user can read them.
TEST(HostileOtherUsers, PicturesAtTheBrowserStayOutOfASharedStartFolder) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may play one user among another's files";
    open_test_folder_to_users();  // The folder where the player starts is open to all.
    const fs::path runtime = players_temporary_folder(fs::absolute("runtime"));
    fs::permissions(runtime, fs::perms::owner_all);
    ProgramSetting setting = as_player(players_temporary_folder(fs::absolute("tmp")));
    setting.environment["XDG_RUNTIME_DIR"] = runtime.native();
    const KeyRecording keys = KeyRecording().idle(3).press(Key::F12).idle(3).quit();
    const ProgramRun run = autotest(keys, {"-autosnap", "2"}, setting);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    const auto is_picture = [](const fs::directory_entry& entry) { return entry.path().extension() == ".bmp"; };
    EXPECT_EQ(std::ranges::count_if(fs::directory_iterator("."), is_picture), 0);
    EXPECT_GT(std::ranges::count_if(fs::directory_iterator(runtime), is_picture), 0);
}

}  // namespace
}  // namespace zyr
