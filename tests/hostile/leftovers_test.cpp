// Players that are killed, and what the next one to start does with what they left.

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <filesystem>

#include "foundation/ownfiles/ownfolder.h"
#include "foundation/ownfiles/workingfolder.h"
#include "gamekit/gamebuilder.h"
#include "harness/program.h"
#include "harness/virtualdisplay.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

namespace fs = std::filesystem;

// The players' working folders, without the file by which a starting player finds out that it may write there.
std::vector<std::string> working_folders() {
    std::vector<std::string> names = temporary_leftovers();
    std::erase_if(names, [](const std::string& name) { return !name.starts_with("zyrkante"); });
    return names;
}

// When a player that is starting is killed: as soon as it has made its working folder, before it could lock or mark
// it, or once the folder is made, locked and marked.
enum class Moment { BeforeTheMark, AfterTheMark };

// Makes a working folder in a process of its own, which is killed at that moment.
void kill_a_starting_player(Moment moment) {
    const pid_t player = fork();
    if (player == 0) {
        if (moment == Moment::BeforeTheMark) {
            slots::own_folder_step = [](slots::FolderStep step, std::string_view path) {
                const std::string name = fs::path(path).parent_path().filename();
                if (step == slots::FolderStep::Made && is_temporary_folder_name(name)) raise(SIGKILL);
            };
        }
        acquiretempdir();
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(player, &status, 0), player);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// A player that has made its working folder and runs on, holding it, until it is killed as this ends.
class RunningPlayer {
public:
    RunningPlayer() {
        std::array<int, 2> pipe_ends{};
        EXPECT_EQ(pipe(pipe_ends.data()), 0);
        id_ = fork();
        if (id_ == 0) {
            const std::string folder = acquiretempdir();
            if (write(pipe_ends[1], folder.data(), folder.size()) != static_cast<ssize_t>(folder.size())) _exit(1);
            close(pipe_ends[1]);
            pause();
            _exit(0);
        }
        close(pipe_ends[1]);
        std::array<char, 4096> made{};
        const ssize_t size = read(pipe_ends[0], made.data(), made.size());
        close(pipe_ends[0]);
        if (size > 0) folder_ = fs::path(std::string(made.data(), size)).parent_path().filename();
    }
    RunningPlayer(const RunningPlayer&) = delete;
    ~RunningPlayer() {
        kill(id_, SIGKILL);
        waitpid(id_, nullptr, 0);
    }
    const std::string& folder() const { return folder_; }

private:
    pid_t id_ = -1;
    std::string folder_;
};

// Players killed at each moment of their start leave their working folders, and the next player to start removes
// them, but not that of a player that still runs.
TEST(HostileLeftovers, AStartRemovesAKilledPlayersFolderAndLeavesARunningOnesAlone) {
    const std::string game = GameBuilder().write_archive();
    const RunningPlayer running;
    ASSERT_THAT(working_folders(), testing::ElementsAre(running.folder()));
    // The first, once it has made its folder, removes what others left; the second is killed before.
    for (const Moment moment : {Moment::AfterTheMark, Moment::BeforeTheMark}) kill_a_starting_player(moment);
    ASSERT_EQ(working_folders().size(), 3U);

    KeyRecording().idle(3).quit().write("quick");
    EXPECT_EQ(run_program({"-replayinput", "quick", game}).exit_code, 0);
    EXPECT_THAT(working_folders(), testing::ElementsAre(running.folder()));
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
