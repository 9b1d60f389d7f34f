// The player's working folder, made again when it has gone between two games.

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

#include "app/gamechoice.h"
#include "foundation/cmdline.h"
#include "foundation/globals.h"
#include "foundation/paths.h"
#include "gamekit/gamebuilder.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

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

}  // namespace
}  // namespace zyr
