// Three players of one user started at once on an old game folder, whose upgrade rewrites many lumps, where the user's
// folder for locks cannot be had, or where a cleaner removes the lock file while a player holds it. No two of them may
// ever work on the folder at once: after one more start the game is old, or exactly what an upgrade makes of it.
//
// Each player is a process of its own that runs the program's start-up, and stops where it takes the folder's lock, so
// that the test lets them on together and makes each race land: the lock is one of open files (flock), which processes
// forked from the test hold apart as they would if each were started anew.

#include <fcntl.h>
#include <fmt/core.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/gamechoice.h"
#include "app/gameopening.h"
#include "app/slots.h"
#include "app/startup.h"
#include "foundation/cmdline.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/workingfolder.h"
#include "foundation/paths.h"
#include "hostile/furnishedgame.h"
#include "support/fullmount.h"
#include "support/testfiles.h"
#include "support/testscreen.h"
#include "upgrade/folderlock.h"

namespace zyr {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

constexpr int Players = 3;
constexpr int Trials = 20;
constexpr gid_t SharedGroup = 4242421;  // No account has it, so it is nobody's private group.

// What a player tells the test at each step of taking the lock.
struct Report {
    int player = 0;
    slots::LockStep step = slots::LockStep::Taking;
    std::array<char, 512> path{};
};

// The ends of the pipes that the player talks through, in the player.
int report_to = -1;
int told_by = -1;
int this_player = 0;

// The player stops at each of these until the test lets it on; where it lets go, so that the test has seen that before
// any other player can take the lock.
bool stops_at(slots::LockStep step) {
    return step != slots::LockStep::FoundHeld;
}

void tell_the_test(slots::LockStep step, std::string_view path) {
    Report report{.player = this_player, .step = step};
    std::memcpy(report.path.data(), path.data(), std::min(path.size(), report.path.size() - 1));
    char go = 0;
    if (write(report_to, &report, sizeof report) != sizeof report) _exit(EXIT_FAILURE);
    if (stops_at(step) && read(told_by, &go, 1) != 1) _exit(EXIT_FAILURE);
}

// How the user's folder for locks is lost, done in each player.
struct Way {
    std::string_view what;
    std::function<std::optional<std::string>()> set_up;  // In the test, before the trials: why it cannot run.
    std::function<void(int trial)> in_player;
    bool cleaner = false;        // The lock file is removed once its first holder has it.
    bool lock_in_cache = false;  // Where the data folder cannot hold the lock, the user's cache folder does.
};

// The program's own start, as far as the game is opened, and its end, as the program does them: a fatal error ends it
// where it stands, still holding what it holds.
[[noreturn]] void play(const std::string& game) {
    const TestScreen screen;
    fill_slots();
    slots::showerror = [](std::string_view, bool) {};
    slots::exitprogram = [](bool needfade, int code) {
        shut_down(needfade, code);
        _exit(code);
    };
    set_homedir();
    tmpdir = acquiretempdir();
    cmdline_args = {"", game};
    restore_defaults();
    choose_game();
    open_game();
    exitprogram(false, EXIT_SUCCESS);
}

struct Player {
    int process = 0;
    int reports = -1;  // What the test reads.
    int go = -1;       // What the test writes.
};

Player start_player(const Way& way, int trial, const std::string& game, std::optional<int> seamed) {
    std::array<int, 2> reports{};
    std::array<int, 2> go{};
    EXPECT_EQ(pipe(reports.data()), 0);
    EXPECT_EQ(pipe(go.data()), 0);
    std::fflush(nullptr);
    const int process = fork();
    if (process == 0) {
        close(reports[0]);
        close(go[1]);
        way.in_player(trial);
        if (seamed) {
            this_player = *seamed;
            report_to = reports[1];
            told_by = go[0];
            slots::folder_lock_step = tell_the_test;
        }
        play(game);
    }
    close(reports[1]);
    close(go[0]);
    return {process, reports[0], go[1]};
}

int wait_for(const Player& player) {
    close(player.reports);
    close(player.go);
    int status = 0;
    waitpid(player.process, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What the test saw of one trial.
struct Seen {
    bool all_at_once = false;  // Every player was at its first step while the others were alive.
    int most_holders = 0;      // The most players that held the folder at one time.
    bool raced = false;        // With the cleaner: another player had a new lock file while the first held on.
    int holdings = 0;          // How often a player held the folder.
};

// Lets the players on together once all of them have begun to take the lock. With a cleaner, the first that opens the
// lock file goes on alone; once it holds the folder, the file is removed, and the others go on. The first holds on
// until another has taken the new file and found the folder held, or has got in beside it.
Seen referee(std::array<Player, Players>& players, bool cleaner) {
    Seen seen;
    std::vector<int> at_start;
    std::vector<int> held_back;
    std::optional<int> first;
    std::string first_lock_file;
    bool removed = false;
    bool first_released = false;
    int holders = 0;
    const auto let_on = [&](int player) {
        const char go = 'g';
        static_cast<void>(write(players[player].go, &go, 1));
    };
    const auto release_first = [&] {
        if (removed && !first_released) {
            first_released = true;
            let_on(*first);
        }
    };
    std::array<bool, Players> ended{};
    while (!std::ranges::all_of(ended, [](bool end) { return end; })) {
        std::array<pollfd, Players> waiting{};
        for (int player = 0; player < Players; ++player) {
            waiting[player] = {.fd = ended[player] ? -1 : players[player].reports, .events = POLLIN};
        }
        if (poll(waiting.data(), waiting.size(), -1) < 0) continue;
        for (int player = 0; player < Players; ++player) {
            if (ended[player] || waiting[player].revents == 0) continue;
            Report report;
            if (read(players[player].reports, &report, sizeof report) != sizeof report) {
                ended[player] = true;
                // Nobody is left waiting for one that has ended.
                if (at_start.size() < Players) {
                    for (const int other : std::exchange(at_start, {})) let_on(other);
                }
                if (first == player) first_released = true;
                release_first();
                continue;
            }
            const std::string path = report.path.data();
            switch (report.step) {
                case slots::LockStep::Taking:
                    at_start.push_back(player);
                    if (at_start.size() == Players) {
                        seen.all_at_once = true;
                        for (const int other : at_start) let_on(other);
                    }
                    break;
                case slots::LockStep::Opening:
                    if (cleaner && !first) {
                        first = player;
                        first_lock_file = path;
                    }
                    if (cleaner && !removed && first != player) {
                        held_back.push_back(player);
                    } else {
                        let_on(player);
                    }
                    break;
                case slots::LockStep::FoundHeld:
                    // The folder itself, not a lock file: that player has the new file.
                    if (removed && player != first && !path.ends_with(".lock")) {
                        seen.raced = true;
                        release_first();
                    }
                    break;
                case slots::LockStep::Held:
                    ++seen.holdings;
                    seen.most_holders = std::max(seen.most_holders, ++holders);
                    if (cleaner && player == first && !removed) {
                        fs::remove(first_lock_file);
                        removed = true;
                        for (const int other : std::exchange(held_back, {})) let_on(other);
                    } else {
                        if (player != first) {
                            seen.raced = seen.raced || removed;
                            release_first();
                        }
                        let_on(player);
                    }
                    break;
                case slots::LockStep::LettingGo:
                    --holders;
                    let_on(player);
                    break;
            }
        }
    }
    return seen;
}

void give_data_folder(const std::string& folder) {
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
}

// Each in a test of its own, so that each has the mounts and folders of its own.
std::optional<FolderWithoutInodes> data_without_inodes;

const Way Ways[] = {
    {"XDG_DATA_HOME is a file",
     [] {
         make_file("data", "not a folder");
         return std::nullopt;
     },
     [](int) { give_data_folder(absolute_path("data")); }, false, true},
    {"the data folder has no inode left",
     []() -> std::optional<std::string> {
         data_without_inodes.emplace(fs::absolute("data"), geteuid());
         return data_without_inodes->unavailable();
     },
     [](int) { give_data_folder(absolute_path("data")); }, false, true},
    {"umask 002 and a shared primary group",
     []() -> std::optional<std::string> {
         if (geteuid() != 0) return "only root may play a user whose primary group is shared";
         return std::nullopt;
     },
     [](int trial) {
         umask(002);
         if (setegid(SharedGroup) != 0) _exit(EXIT_FAILURE);
         // A data folder that the first player of each trial makes.
         give_data_folder(absolute_path(fmt::format("data{}", trial)));
     }},
    {"a cleaner removes the lock file while it is held", [] { return std::nullopt; }, [](int) {}, true},
    {"no folder of the user's own can hold a lock",
     [] {
         make_file("data", "not a folder");
         // Where the start that made the upgrade to compare with may have made it a folder.
         fs::remove_all(environment_variable("HOME") + "/.cache");
         make_file(environment_variable("HOME") + "/.cache", "not a folder");
         return std::nullopt;
     },
     [](int) { give_data_folder(absolute_path("data")); }},
};

// What one trial came to, as the process that ran it tells.
struct Verdict {
    Seen seen;
    int last_start = -1;  // The exit code of the start after the three.
    bool old = false;
    bool upgraded = false;
    std::array<char, 1024> mixed{};  // The lumps that are neither old nor upgraded.
};

// Three players at once on a fresh copy of the old game, and one more start once they have ended.
Verdict run_trial(const Way& way, int trial, const std::string& old_game, const Files& old, const Files& upgraded) {
    const std::string game = absolute_path(fmt::format("trial{}/old.rpgdir", trial));
    fs::create_directories(fs::path(game).parent_path());
    fs::copy(old_game, game);
    std::array<Player, Players> players;
    for (int player = 0; player < Players; ++player) players[player] = start_player(way, trial, game, player);
    Verdict verdict{.seen = referee(players, way.cleaner)};
    for (const Player& player : players) wait_for(player);
    verdict.last_start = wait_for(start_player(way, trial, game, std::nullopt));
    const Files now = files_in(game);
    verdict.old = now == old;
    verdict.upgraded = now == upgraded;
    const std::string mixed = testing::PrintToString(differences(now, upgraded));
    std::memcpy(verdict.mixed.data(), mixed.data(), std::min(mixed.size(), verdict.mixed.size() - 1));
    return verdict;
}

// Runs the trial in a process of its own, so that a few run at the same time. Gives the end of the pipe that its
// verdict comes through.
std::pair<int, int> start_trial(const Way& way, int trial, const std::string& old_game, const Files& old,
                                const Files& upgraded) {
    std::array<int, 2> answer{};
    EXPECT_EQ(pipe(answer.data()), 0);
    std::fflush(nullptr);
    const int process = fork();
    if (process == 0) {
        close(answer[0]);
        const Verdict verdict = run_trial(way, trial, old_game, old, upgraded);
        _exit(write(answer[1], &verdict, sizeof verdict) == sizeof verdict ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    close(answer[1]);
    return {process, answer[0]};
}

Verdict verdict_of(std::pair<int, int> trial) {
    Verdict verdict;
    EXPECT_EQ(read(trial.second, &verdict, sizeof verdict), static_cast<ssize_t>(sizeof verdict)) << "no verdict";
    close(trial.second);
    waitpid(trial.first, nullptr, 0);
    return verdict;
}

class ThreePlayers : public testing::TestWithParam<Way> {
protected:
    ~ThreePlayers() override { data_without_inodes.reset(); }

    // The test's own private folder, not the user's.
    ScopedVariable runtime{"XDG_RUNTIME_DIR", std::nullopt};
};

TEST_P(ThreePlayers, NeverLeaveTheGameMixed) {
    constexpr int TrialsAtOnce = 4;
    const Way& way = GetParam();
    const std::string old_game = furnished_game().oldest_format().write_folder(absolute_path("old.rpgdir"));
    const std::string clean = absolute_path("clean.rpgdir");
    fs::copy(old_game, clean);
    const Way as_it_is{.what = "as the user has it", .in_player = [](int) {}};
    ASSERT_EQ(wait_for(start_player(as_it_is, 0, clean, std::nullopt)), EXIT_SUCCESS);
    const Files old = files_in(old_game);
    const Files upgraded = files_in(clean);
    ASSERT_GE(differences(old, upgraded).size(), 20U) << "the upgrade rewrites few lumps";
    if (const std::optional<std::string> why_not = way.set_up()) GTEST_SKIP() << *why_not;

    int upgraded_games = 0;
    for (int first = 0; first < Trials; first += TrialsAtOnce) {
        std::vector<std::pair<int, int>> running;
        for (int trial = first; trial < std::min(first + TrialsAtOnce, Trials); ++trial) {
            running.push_back(start_trial(way, trial, old_game, old, upgraded));
        }
        for (std::size_t index = 0; index < running.size(); ++index) {
            SCOPED_TRACE(fmt::format("{}, trial {}", way.what, first + index));
            const Verdict verdict = verdict_of(running[index]);
            EXPECT_TRUE(verdict.seen.all_at_once) << "the players did not run at once";
            EXPECT_LE(verdict.seen.most_holders, 1) << "two players held the folder at once";
            EXPECT_TRUE(verdict.seen.raced || !way.cleaner) << "the race with the new lock file did not happen";
            EXPECT_EQ(verdict.last_start, EXIT_SUCCESS);
            EXPECT_TRUE(verdict.old || verdict.upgraded) << "mixed: " << verdict.mixed.data();
            if (verdict.upgraded) ++upgraded_games;
        }
    }
    const fs::path cache_locks = fs::path(environment_variable("HOME")) / ".cache/zyrkante/zyrkante-locks";
    EXPECT_EQ(fs::exists(cache_locks) && !fs::is_empty(cache_locks), way.lock_in_cache);
    // Where a lock can be had, the game is upgraded; where none can, it is played from a copy and stays as it was.
    EXPECT_EQ(upgraded_games, way.what.starts_with("no folder") ? 0 : Trials);
}

INSTANTIATE_TEST_SUITE_P(LockFolderLost, ThreePlayers, testing::ValuesIn(Ways),
                         [](const testing::TestParamInfo<Way>& info) {
                             std::string name;
                             for (const char c : info.param.what) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             }
                             return name;
                         });

}  // namespace
}  // namespace zyr
