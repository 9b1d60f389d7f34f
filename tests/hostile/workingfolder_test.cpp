// The player's working folder: where it is made, what a start sweeps of those that others left, and how it is made
// again when it has gone between two games.

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "app/gamechoice.h"
#include "foundation/cmdline.h"
#include "foundation/globals.h"
#include "foundation/ownfiles/descriptors.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/ownfolder.h"
#include "foundation/paths.h"
#include "gamekit/gamebuilder.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

mode_t rights_of(const std::string& folder) {
    struct stat status {};
    return lstat(folder.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

bool locked_elsewhere(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    const bool locked = flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(descriptor);
    return locked;
}

TEST(WorkingFolder, OneThatHasGoneIsMadeAgainPrivateAndLocked) {
    const std::string game = GameBuilder().write_archive(absolute_path("quest.rpg"));
    in_own_process([&] {
        const std::string gone = absolute_path("gone") + "/";
        tmpdir = gone;
        cmdline_args = {game};
        choose_game();
        EXPECT_EQ(rights_of(tmpdir), 0700U);
        EXPECT_TRUE(locked_elsewhere(tmpdir));
        EXPECT_EQ(rights_of(workingdir), 0700U) << workingdir;
    });
}

// A folder under a name that the player gives its working folders, as a player that died leaves one, or not.
struct Leftover {
    std::string_view what;
    bool marked;
    fs::perms rights;
    bool locked;  // By a player that still runs.
    bool removed;
};

constexpr Leftover Leftovers[] = {
    {"a dead player's", true, fs::perms::owner_all, false, true},
    {"a running player's", true, fs::perms::owner_all, true, false},
    {"one without the mark", false, fs::perms::owner_all, false, false},
    {"one open to read", true, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read, false, false},
};

// The user's own things, renamed to a working folder's name, stay; so does all else that the player did not mark.
TEST(WorkingFolder, AStartRemovesOnlyTheMarkedPrivateOnesThatNobodyHolds) {
    const fs::path temporary = fs::absolute("tmp");
    std::vector<std::pair<const Leftover*, fs::path>> left;
    std::vector<Descriptor> locks;
    int second = 10;
    for (const Leftover& leftover : Leftovers) {
        const fs::path folder = temporary / fmt::format("zyrkante200001010000{}.1.tmp", second++);
        make_file((folder / "lump.gen").native(), "left");
        if (leftover.marked) make_file((folder / std::string(WorkingFolderMark)).native());
        fs::permissions(folder, leftover.rights);
        if (leftover.locked) {
            locks.emplace_back(open(folder.c_str(), O_RDONLY | O_DIRECTORY));
            ASSERT_EQ(flock(locks.back().get(), LOCK_EX | LOCK_NB), 0);
        }
        left.emplace_back(&leftover, folder);
    }
    in_own_process([&] {
        setenv("TMPDIR", temporary.c_str(), 1);
        tmpdir = acquiretempdir();
        EXPECT_TRUE(fs::exists(fs::path(tmpdir) / std::string(WorkingFolderMark)));
    });
    for (const auto& [leftover, folder] : left) {
        EXPECT_EQ(fs::exists(folder / "lump.gen"), !leftover->removed) << leftover->what;
    }
}

// Where other users may rename what stands in the folder for temporary files, they could put the user's own things
// under a working folder's name; the player makes its own in a private folder of the user's instead.
TEST(WorkingFolder, ASharedFolderForTemporaryFilesIsPassedOverAndNotSwept) {
    const fs::path shared = fs::absolute("shared");
    const fs::path leftover = shared / "zyrkante20000101000000.1.tmp";
    make_file((leftover / std::string(WorkingFolderMark)).native());
    fs::permissions(leftover, fs::perms::owner_all);
    fs::permissions(shared, fs::perms::all);  // Without the sticky bit.
    in_own_process([&] {
        setenv("TMPDIR", shared.c_str(), 1);
        setenv("HOME", fs::absolute("home").c_str(), 1);
        unsetenv("XDG_RUNTIME_DIR");
        fs::create_directory("home");
        take_log();
        tmpdir = acquiretempdir();
        EXPECT_THAT(tmpdir, testing::StartsWith(fs::absolute("home/.cache/zyrkante").native()));
        EXPECT_EQ(rights_of(tmpdir), 0700U);
        EXPECT_EQ(rights_of(fs::absolute("home/.cache/zyrkante")), 0700U);
        EXPECT_TRUE(locked_elsewhere(tmpdir));
        EXPECT_THAT(take_log(), HasSubstr(fmt::format("Not making the working folder in {}: other users may rename",
                                                      shared.native())));
    });
    EXPECT_TRUE(fs::exists(leftover / std::string(WorkingFolderMark)));
}

// A folder for temporary files that is missing or may not be written is passed over, and the log says why.
TEST(WorkingFolder, AFolderForTemporaryFilesThatCannotBeUsedIsNamedWithItsReason) {
    in_own_process([&] {
        const std::string missing = absolute_path("missing");
        const std::string usable = absolute_path("usable");
        fs::create_directory(usable);
        setenv("TMPDIR", missing.c_str(), 1);
        setenv("TEMP", usable.c_str(), 1);
        take_log();
        tmpdir = acquiretempdir();
        EXPECT_THAT(tmpdir, testing::StartsWith(usable));
        EXPECT_THAT(take_log(), HasSubstr(fmt::format("Not making the working folder in {}: ", missing)));
    });
}

}  // namespace
}  // namespace zyr
