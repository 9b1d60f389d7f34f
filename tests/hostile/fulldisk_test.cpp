// A game folder on a disk that has no room left. Only root may mount one, and a container may forbid even that: the
// test is then skipped, and tests/upgrade/inplace_test.cpp covers the same path through a disk that it feigns.

#include <gmock/gmock.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "foundation/file.h"
#include "foundation/paths.h"
#include "gamekit/gamebuilder.h"
#include "harness/program.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

using testing::HasSubstr;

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
    EXPECT_THAT(log_text(), HasSubstr("No space left on device"));
    EXPECT_EQ(files_below(old), old_before);
}

}  // namespace
}  // namespace zyr
