// Whether the player may write in a folder is asked of the system, through the folder itself where the player holds it.

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/file.h"
#include "foundation/ownfiles/ownfolder.h"
#include "foundation/paths.h"
#include "support/testfiles.h"
#include "upgrade/staging.h"

namespace zyr {
namespace {

namespace fs = std::filesystem;

// As where another user, in a folder for temporary files that all may write, renames the working folder away.
TEST(MayWriteIn, AFolderOfThePlayersOwnIsAskedAboutWhereverItIsNow) {
    fs::create_directory("tmp");
    const std::string working = absolute_path("tmp/playing.tmp");
    ASSERT_TRUE(make_own_folder(OwnName(working)));
    fs::rename("tmp", "taken");
    EXPECT_TRUE(may_write_in(working));
}

// Nothing of the player's own may stand where another user may rename or remove it.
TEST(MayWriteIn, NotInAFolderThatOthersMayWriteWithoutTheStickyBit) {
    const struct {
        fs::perms rights;
        bool writable;
    } folders[] = {
        {fs::perms::owner_all, true},
        {fs::perms::all | fs::perms::sticky_bit, true},
        {fs::perms::all, false},
        {fs::perms::owner_all | fs::perms::others_all, false},
    };
    for (const auto& [rights, writable] : folders) {
        SCOPED_TRACE(static_cast<int>(rights));
        fs::create_directory("game");
        fs::permissions("game", rights);
        EXPECT_EQ(may_write_in(absolute_path("game")), writable);
        fs::remove("game");
    }
}

}  // namespace
}  // namespace zyr
