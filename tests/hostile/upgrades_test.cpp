// The real player upgrading an old unlumped game in place: killed part way, or given record sizes that no game has.

#include <fmt/core.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

#include "foundation/file.h"
#include "foundation/paths.h"
#include "gamedata/binsize.h"
#include "harness/program.h"
#include "hostile/furnishedgame.h"
#include "hostile/rounds.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

const std::string Copy = "copy.rpgdir";

// How many writes the process has asked of the system so far; 0 once it has ended.
long write_calls(int process) {
    std::ifstream io("/proc/" + std::to_string(process) + "/io");
    long calls = 0;
    for (std::string word; io >> word && word != "syscw:";) {
    }
    io >> calls;
    return calls;
}

// The player's arguments to open the game, upgrade it and quit.
std::vector<std::string> open_and_quit(const std::string& game) {
    KeyRecording().idle(2).quit().write("quit.keys");
    return {"-autotest", "-replayinput", "quit.keys", game};
}

ProgramRun start_player(const std::string& game) {
    return run_program(open_and_quit(game));
}

// A case that ends otherwise fails, and tells why.
void expect(bool holds, const std::string& story) {
    if (holds) return;
    fmt::print(stderr, "{}\n", story);
    _exit(EXIT_FAILURE);
}

// Starts the player, and kills it once it has asked for so many writes. Returns how many it had asked for.
long kill_after_writes(const std::string& game, long writes) {
    Program player(open_and_quit(game));
    long seen = 0;
    while (player.running() && seen < writes) {
        seen = std::max(seen, write_calls(player.id()));
        std::this_thread::yield();
    }
    kill(player.id(), SIGKILL);
    player.exit_code();
    return seen;
}

TEST(HostileUpgrades, KilledPlayers) {
    const std::string old_game = furnished_game().oldest_format().write_folder("old.rpgdir");
    fs::copy(old_game, "upgraded.rpgdir");
    const long writes = kill_after_writes(absolute_path("upgraded.rpgdir"), std::numeric_limits<long>::max());
    const Files upgraded = files_below("upgraded.rpgdir");
    ASSERT_GT(writes, 0);

    play_cases(12, [&](Dice& dice, int /*number*/) {
        fs::copy(old_game, Copy);
        const long kill_after = 1 + dice.below(writes);
        kill_after_writes(absolute_path(Copy), kill_after);
        const ProgramRun again = start_player(absolute_path(Copy));
        expect(again.exit_code == 0, again.output);
        expect(files_below(Copy) == upgraded, fmt::format("killed after {} writes, the upgrade differs", kill_after));
    });
}

// Each lump is at most a little longer than the longer of its two lengths in a real upgrade.
bool grew_no_further(const Files& folder, const Files& before, const Files& upgraded) {
    constexpr std::size_t Slack = 1024;
    for (const auto& [name, bytes] : folder) {
        const std::size_t real = std::max(before.contains(name) ? before.at(name).size() : 0,
                                          upgraded.contains(name) ? upgraded.at(name).size() : 0);
        if (bytes.size() > 2 * real + Slack) return false;
    }
    return true;
}

TEST(HostileUpgrades, AbsurdRecordSizes) {
    constexpr int Sizes[] = {1, 2, 3, 4, 6, 10, 0, -2, 32767, -32768};
    constexpr rlim_t LargestFile = 4'000'000;  // Ten times the longest lump of a real upgrade.
    const std::string old_game = furnished_game().oldest_format().write_folder("old.rpgdir");
    fs::copy(old_game, "upgraded.rpgdir");
    ASSERT_EQ(start_player(absolute_path("upgraded.rpgdir")).exit_code, 0);
    const Files upgraded = files_below("upgraded.rpgdir");

    play_cases(20, [&](Dice& dice, int /*number*/) {
        fs::copy(old_game, Copy);
        std::vector<int> sizes;
        for (int kind = 0; kind < BinsizeIdCount; ++kind) {
            const int genuine = defbinsize(static_cast<BinsizeId>(kind));
            sizes.push_back(dice.one_in(3) ? dice.pick(Sizes) : genuine);
        }
        sizes[dice.below(sizes.size())] = dice.pick(Sizes);
        write_file(join_path(Copy, "binsize.bin"), word_bytes(sizes));
        const Files before = files_below(Copy);

        // The player inherits both.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{LargestFile, LargestFile};
        setrlimit(RLIMIT_FSIZE, &limit);
        const ProgramRun run = start_player(absolute_path(Copy));
        const Files after = files_below(Copy);
        const std::string story = fmt::format("record sizes {}\n{}", fmt::join(sizes, " "), run.output);
        expect(run.exit_code == 0 || run.exit_code == 1, story);
        expect(run.exit_code == 0 || after == before, "an upgrade that failed left changes, " + story);
        expect(grew_no_further(after, before, upgraded), "a lump grew far beyond its records, " + story);
    });
}

// Another user may rename anything in a folder that all may write without the sticky bit, so nothing of the player's
// own is made, renamed or removed there: the game is played, and an old one upgraded, from a copy, and what looks like
// a copy that an upgrade left stays as it is.
TEST(HostileUpgrades, AGameFolderThatOthersMayWriteIsPlayedAsOneThatMayNotBeWritten) {
    for (const bool old : {false, true}) {
        GameBuilder builder;
        builder.map({"@."});
        if (old) builder.oldest_format();
        const std::string game = builder.write_folder(absolute_path(old ? "old.rpgdir" : "current.rpgdir"));
        make_file(game + "/upgrading.tmp/upgrade.record", "");
        fs::permissions(game, fs::perms::all);
        const Files before = files_below(game);

        const ProgramRun run = start_player(game);
        EXPECT_EQ(run.exit_code, 0) << (old ? "old" : "current") << "\n" << run.output;
        EXPECT_EQ(files_below(game), before) << (old ? "old" : "current");
    }
}

}  // namespace
}  // namespace zyr
