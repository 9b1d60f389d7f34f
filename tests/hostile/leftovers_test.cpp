// Players that are killed, and what the next one to start does with what they left.

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <csignal>

#include "foundation/fileutil.h"
#include "gamekit/gamebuilder.h"
#include "harness/program.h"
#include "harness/virtualdisplay.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

using testing::IsEmpty;

constexpr int LongerThanAnyTest = 100000;  // Ticks of 55 ms.

// The player plays on until it is stopped or killed.
std::vector<std::string> start_arguments(const std::string& game) {
    KeyRecording().idle(LongerThanAnyTest).write("keys");
    return {"-replayinput", "keys", game};
}

// The players' working folders, without the file by which a starting player finds out that it may write there.
std::vector<std::string> working_folders() {
    std::vector<std::string> names = temporary_leftovers();
    std::erase_if(names, [](const std::string& name) { return !name.starts_with("zyrkante"); });
    return names;
}

// Waits until a player that has just started has its working folder, and no other is there.
void wait_for_working_folder(const std::vector<std::string>& others_before) {
    EXPECT_TRUE(wait_until([&] {
        const std::vector<std::string> now = working_folders();
        return now.size() == 1 && now != others_before;
    }));
}

TEST(HostileLeftovers, AStartRemovesAKilledPlayersFolderAndLeavesARunningOnesAlone) {
    const std::string game = GameBuilder().write_archive();
    {
        Program killed(start_arguments(game));
        wait_for_working_folder({});
        kill(killed.id(), SIGKILL);
        EXPECT_EQ(killed.exit_code(), Program::FirstSignalCode + SIGKILL);
    }
    const std::vector<std::string> left = working_folders();
    ASSERT_EQ(left.size(), 1U);

    Program running(start_arguments(game));
    wait_for_working_folder(left);  // It has removed what the killed one left.
    const std::vector<std::string> its_folder = working_folders();
    kill(running.id(), SIGSTOP);  // It holds its folder, but cannot finish before the next one has started.

    KeyRecording().idle(3).quit().write("quick");
    EXPECT_EQ(run_program({"-replayinput", "quick", game}).exit_code, 0);
    EXPECT_EQ(temporary_leftovers(), its_folder);
}

TEST(HostileLeftovers, AnUnfinishedSaveIsRemovedAtTheNextStart) {
    const std::string game = GameBuilder().write_archive("quest.rpg");
    make_file("quest.saves/0.rsav.tmp", "half a save");
    make_file("quest.saves/1.rsav.4711-3.tmp", "half a save not yet named");  // Where there are no unnamed files.
    KeyRecording().idle(3).quit().write("quick");
    EXPECT_EQ(run_program({"-replayinput", "quick", game}).exit_code, 0);
    EXPECT_THAT(folder_entries("quest.saves"), IsEmpty());
}

// The player's own leftovers in a game that is played in place go when it ends, and nothing else that is called so.
TEST(HostileLeftovers, AGamePlayedInPlaceLosesOnlyThePlayersOwnTemporaryFiles) {
    const std::string game = GameBuilder().write_folder("quest.rpgdir");
    const std::vector<std::string> players = {"archinym.lmp.tmp", "archinym.lmp.resize.tmp", "__testwrite.4711-1.tmp",
                                              "archinym.lmp.4711-2.tmp"};
    const std::vector<std::string> users = {"notes.tmp",         "NOTES.TMP",      "archinym.tmp",       "lmp.tmp",
                                            "__testwrite_x.tmp", "notes.4711.tmp", "archinym.lmp.resize"};
    for (const std::string& name : players) make_file(game + "/" + name, "left by a player that died");
    for (const std::string& name : users) make_file(game + "/" + name, "a user's own");
    KeyRecording().idle(3).quit().write("quick");
    EXPECT_EQ(run_program({"-replayinput", "quick", game}).exit_code, 0);
    for (const std::string& name : players) EXPECT_FALSE(isfile(game + "/" + name)) << name;
    for (const std::string& name : users) EXPECT_EQ(contents_of(game + "/" + name), "a user's own") << name;
}

}  // namespace
}  // namespace zyr
