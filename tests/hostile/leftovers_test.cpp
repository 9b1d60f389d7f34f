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

}  // namespace
}  // namespace zyr
