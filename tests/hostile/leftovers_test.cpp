// Players that are killed, and what the next one to start does with what they left.

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>

#include "gamekit/gamebuilder.h"
#include "harness/program.h"
#include "harness/virtualdisplay.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

namespace fs = std::filesystem;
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

// Of the saves folder's names, only those that the player gives an unfinished save go.
TEST(HostileLeftovers, AnUnfinishedSaveIsRemovedAtTheNextStart) {
    const std::string game = GameBuilder().write_archive("quest.rpg");
    const std::vector<std::string> players = {"0.rsav.tmp", "1.rsav.4711-3.tmp",
                                              "2.rsav.tmp.~zyrkante-00001267-00000001.tmp"};
    const std::vector<std::string> users = {"notes.tmp", "backup.1-2.tmp", "x.rsav.1-2.tmp", "1.rsav.bak.tmp",
                                            "old.rsav.tmp"};
    for (const std::string& name : players) make_file("quest.saves/" + name, "half a save");
    for (const std::string& name : users) make_file("quest.saves/" + name, "a user's own");
    KeyRecording().idle(3).quit().write("quick");
    EXPECT_EQ(run_program({"-replayinput", "quick", game}).exit_code, 0);
    EXPECT_THAT(folder_entries("quest.saves"), testing::UnorderedElementsAreArray(users));
}

// The player's own leftovers in a game that is played in place go when it ends, and nothing else, whatever it is
// called: an author keeps all sorts of files beside the lumps.
TEST(HostileLeftovers, AGamePlayedInPlaceLosesOnlyThePlayersOwnTemporaryFiles) {
    const std::string game = GameBuilder().archinym("lantern").write_folder("quest.rpgdir");
    make_file(game + "/readme.txt", "a user's own");
    const std::vector<std::string> players = {"archinym.lmp.tmp",
                                              "archinym.lmp.resize.tmp",
                                              "lantern.gen.tmp",
                                              "LANTERN.GEN.tmp",
                                              "lantern.gen.resize.tmp",
                                              "lantern.gen.~zyrkante-00001267-00000002.tmp",
                                              "__testwrite.~zyrkante-00001267-00000001.tmp",
                                              "__testwrite.4711-1.tmp",
                                              "archinym.lmp.4711-2.tmp"};
    const std::vector<std::string> users = {"report.2024-06.tmp",
                                            "backup.1-2.tmp",
                                            "draft.20240101-1.tmp",
                                            "x.0-0.tmp",
                                            "readme.txt.tmp",
                                            "notes.tmp",
                                            "lantern.gen.bak.tmp",
                                            "photo.jpg.tmp",
                                            "NOTES.TMP",
                                            "archinym.tmp",
                                            "lmp.tmp",
                                            "__testwrite_x.tmp",
                                            "notes.4711.tmp",
                                            "archinym.lmp.resize",
                                            "readme.txt.1-1.tmp",
                                            "IMG_0001.JPG.tmp",
                                            "budget.2023-2024.tmp",
                                            "lantern.tmp",
                                            "~$notes.docx.tmp",
                                            "lantern.gen.2.tmp"};
    for (const std::string& name : players) make_file(game + "/" + name, "left by a player that died");
    for (const std::string& name : users) make_file(game + "/" + name, "a user's own");
    if (!fs::exists(game + "/LANTERN.GEN")) fs::copy_file(game + "/lantern.gen", game + "/LANTERN.GEN");
    KeyRecording().idle(3).quit().write("quick");
    EXPECT_EQ(run_program({"-replayinput", "quick", game}).exit_code, 0);
    for (const std::string& name : players) EXPECT_FALSE(fs::exists(game + "/" + name)) << name;
    for (const std::string& name : users) EXPECT_EQ(contents_of(game + "/" + name), "a user's own") << name;
    EXPECT_EQ(contents_of(game + "/readme.txt"), "a user's own");
}

}  // namespace
}  // namespace zyr
