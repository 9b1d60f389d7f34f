// A game folder on a disk that has no room left. Only root may mount one, and a container may forbid even that: the
// test is then skipped, and tests/upgrade/inplace_test.cpp covers the same path through a disk that it feigns.

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "foundation/file.h"
#include "foundation/paths.h"
#include "gamekit/gamebuilder.h"
#include "harness/program.h"
#include "hostile/furnishedgame.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

using testing::HasSubstr;
using testing::Not;

// A small ext4 file system in a file, mounted at "disk" for as long as this lives. It fills up when asked to.
class FullDisk {
public:
    FullDisk() {
        make_file(Image, std::string(ImageBytes, '\0'));
        std::filesystem::create_directory(Folder);
        if (geteuid() != 0) {
            unavailable_ = "only root may mount a file system";
        } else if (run_program({"-q", "-F", "-b", "4096", Image},
                               {.executable = "mkfs.ext4", .output_file = "mkfs.txt"})
                       .exit_code != 0) {
            unavailable_ = "mkfs.ext4 could not make a file system: " + contents_of("mkfs.txt");
        } else if (run_program({"-o", "loop", Image, Folder}, {.executable = "mount", .output_file = "mount.txt"})
                       .exit_code != 0) {
            unavailable_ = "this machine may not mount a file system: " + contents_of("mount.txt");
        }
    }
    FullDisk(const FullDisk&) = delete;
    ~FullDisk() {
        if (!unavailable_) umount2(Folder, MNT_DETACH);
    }

    // Why there is none.
    const std::optional<std::string>& unavailable() const { return unavailable_; }

    // Until a write fails, as root may: the blocks that ext4 keeps for root are taken too.
    void fill() const {
        File filler = open_file(std::string(Folder) + "/filler", OpenMode::Write);
        const std::string block(4096, 'f');
        while (filler.write(block)) {
        }
        filler.close();
        sync();
    }

private:
    static constexpr const char* Image = "disk.img";
    static constexpr const char* Folder = "disk";
    static constexpr std::size_t ImageBytes = 8 * 1024 * 1024;

    std::optional<std::string> unavailable_;
};

// Nothing in the folder may change: a current game plays, and one that needs an upgrade says why it cannot have one.
TEST(FullDisk, ACurrentGamePlaysInPlaceAndAnOldOneStopsUntouched) {
    const FullDisk disk;
    if (disk.unavailable()) GTEST_SKIP() << *disk.unavailable();
    const std::string current = GameBuilder().map({"@."}).write_folder("disk/current.rpgdir");
    const std::string old = GameBuilder().map({"@."}).oldest_format().write_folder("disk/old.rpgdir");
    disk.fill();
    const auto current_before = files_below(current);
    const auto old_before = files_below(old);

    const ProgramRun played = autotest(KeyRecording().idle(3).quit(), {"-log", absolute_path("."), current});
    EXPECT_EQ(played.exit_code, 0) << played.output << log_text();
    EXPECT_EQ(files_below(current), current_before);

    const ProgramRun stopped = autotest(KeyRecording().idle(3).quit(), {"-log", absolute_path("."), old});
    EXPECT_NE(stopped.exit_code, 0);
    EXPECT_THAT(stopped.output, HasSubstr("no space left in " + old));
    EXPECT_EQ(files_below(old), old_before);
}

// A small tmpfs mounted at "small" for as long as this lives, which runs out of blocks or of inodes when asked to.
class SmallTmpfs {
public:
    // Of 1 MB and 400 inodes, unless the options say otherwise.
    explicit SmallTmpfs(std::string options = "size=1m,nr_inodes=400", std::string folder = "small")
        : folder_(std::move(folder)) {
        std::filesystem::create_directory(folder_);
        if (geteuid() != 0) {
            unavailable_ = "only root may mount a file system";
        } else if (run_program({"-t", "tmpfs", "-o", options, "tmpfs", folder_},
                               {.executable = "mount", .output_file = "mount.txt"})
                       .exit_code != 0) {
            unavailable_ = "this machine may not mount a file system: " + contents_of("mount.txt");
        }
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    ~SmallTmpfs() {
        if (!unavailable_) umount2(folder_.c_str(), MNT_DETACH);
    }

    const std::optional<std::string>& unavailable() const { return unavailable_; }
    std::string path() const { return absolute_path(folder_); }

    enum class RunOutOf { Blocks, Inodes };
    void run_out_of(RunOutOf what) const {
        if (what == RunOutOf::Blocks) {
            File filler = open_file(path() + "/filler", OpenMode::Write);
            while (filler.write(std::string(4096, 'f'))) {
            }
            return;
        }
        for (int file = 0; open_file(fmt::format("{}/empty{}", path(), file), OpenMode::Write); ++file) {
        }
    }

private:
    std::string folder_;
    std::optional<std::string> unavailable_;
};

// A game whose scripts, or an archive whose lumps, have no room to be unpacked says so, and leaves the game alone.
TEST(FullDisk, AFullFolderForTemporaryFilesIsNamed) {
    const SmallTmpfs temporary("size=256k");
    if (temporary.unavailable()) GTEST_SKIP() << *temporary.unavailable();
    temporary.run_out_of(SmallTmpfs::RunOutOf::Blocks);
    const GameBuilder scripted = game_that_saves_at_once();
    for (const std::string& game : {scripted.write_folder("current.rpgdir"), scripted.write_archive("quest.rpg")}) {
        const auto contents = [&] {
            return std::filesystem::is_directory(game) ? files_below(game)
                                                       : std::map{std::pair(game, contents_of(game))};
        };
        const auto before = contents();
        const ProgramRun run = autotest(KeyRecording().idle(3).quit(), {"-log", absolute_path("."), game},
                                        {.environment = {{"TMPDIR", temporary.path()}}});
        EXPECT_NE(run.exit_code, 0) << game;
        EXPECT_THAT(run.output, HasSubstr("no space left in " + temporary.path())) << game;
        EXPECT_EQ(contents(), before) << game;
    }
}

// Whichever runs out, an old game on the disk stops before anything in its folder has changed, and an archive whose
// folder for temporary files is there is unpacked whole elsewhere or not at all; each message names the folder and why.
TEST(FullDisk, RunOutOfBlocksOrOfInodesEachStartSaysWhereAndWhy) {
    const GameBuilder scripted = game_that_saves_at_once();
    const std::string archive = GameBuilder(scripted).write_archive("quest.rpg");
    for (const SmallTmpfs::RunOutOf what : {SmallTmpfs::RunOutOf::Blocks, SmallTmpfs::RunOutOf::Inodes}) {
        const std::string story = what == SmallTmpfs::RunOutOf::Blocks ? "blocks" : "inodes";
        const SmallTmpfs disk;
        if (disk.unavailable()) GTEST_SKIP() << *disk.unavailable();
        const std::string old = GameBuilder(scripted).oldest_format().write_folder(disk.path() + "/old.rpgdir");
        const std::string temporary = disk.path() + "/tmp";
        std::filesystem::create_directory(temporary);
        disk.run_out_of(what);
        const auto before = files_below(old);

        const ProgramRun stopped = autotest(KeyRecording().idle(3).quit(), {"-log", absolute_path("."), old});
        EXPECT_NE(stopped.exit_code, 0) << story;
        EXPECT_THAT(stopped.output, HasSubstr("no space left in " + old)) << story << "\n" << stopped.output;
        EXPECT_EQ(files_below(old), before) << story;

        const ProgramRun unpacked = autotest(KeyRecording().idle(3).quit(), {"-log", absolute_path("."), archive},
                                             {.environment = {{"TMPDIR", temporary}}});
        if (unpacked.exit_code == 0) {
            EXPECT_THAT(unpacked.output + log_text(), Not(HasSubstr("missing"))) << story;
        } else {
            EXPECT_THAT(unpacked.output, HasSubstr("no space left in " + temporary)) << story << "\n"
                                                                                     << unpacked.output;
        }
    }
}

}  // namespace
}  // namespace zyr

namespace zyr {
namespace {

std::vector<std::string> working_folders_in(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().native().starts_with("zyrkante")) found.push_back(entry.path().native());
    }
    return found;
}

// A folder for temporary files whose inodes ran out, or that has room for one more folder but for no file in it, is
// passed over: the log says which folder and why, and nothing of the player's is left in it.
TEST(FullDisk, AFolderForTemporaryFilesWithoutInodesIsNamedAndLeftEmpty) {
    const std::string archive = GameBuilder().map({"@."}).write_archive("quest.rpg");
    for (const bool one_left : {false, true}) {
        const std::string story = one_left ? "one inode left" : "no inode left";
        const SmallTmpfs disk;
        if (disk.unavailable()) GTEST_SKIP() << *disk.unavailable();
        disk.run_out_of(SmallTmpfs::RunOutOf::Inodes);
        if (one_left) std::filesystem::remove(disk.path() + "/empty0");

        const ProgramRun run = autotest(KeyRecording().idle(3).quit(), {"-log", absolute_path("."), archive},
                                        {.environment = {{"TMPDIR", disk.path()}}});
        EXPECT_EQ(run.exit_code, 0) << story << "\n" << run.output;
        EXPECT_THAT(log_text(), HasSubstr("no space left in " + disk.path())) << story << "\n" << log_text();
        EXPECT_THAT(working_folders_in(disk.path()), testing::IsEmpty()) << story << "\n" << log_text();
    }
}

}  // namespace
}  // namespace zyr

namespace zyr {
namespace {

// A first save in a saves folder, beside the game, whose file system has no inodes left, and one that has no blocks
// left: the log names the folder and the reason, and no half save is left.
TEST(FullDisk, AFirstSaveThatFindsNoRoomSaysWhereAndWhy) {
    const std::string game = game_that_saves_at_once().write_folder("quest.rpgdir");
    for (const SmallTmpfs::RunOutOf what : {SmallTmpfs::RunOutOf::Inodes, SmallTmpfs::RunOutOf::Blocks}) {
        const bool inodes = what == SmallTmpfs::RunOutOf::Inodes;
        const SmallTmpfs saves("size=256k,nr_inodes=100,mode=0755", "quest.saves");
        if (saves.unavailable()) GTEST_SKIP() << *saves.unavailable();
        saves.run_out_of(what);
        const std::vector<std::string> before = folder_entries(saves.path());

        const ProgramRun run =
            autotest(KeyRecording().press(Key::Enter, 3).idle(4).quit(), {"-log", absolute_path("."), game});
        const std::string said = run.output + take_log();
        const std::string reason = inodes ? "no space left in " + saves.path() + ": its file system has no free inodes"
                                          : "no space left in " + saves.path();
        EXPECT_THAT(said, HasSubstr(reason)) << said;
        EXPECT_THAT(folder_entries(saves.path()), testing::UnorderedElementsAreArray(before)) << said;
    }
}

}  // namespace
}  // namespace zyr
