#include "scripts/commands/library.h"

#include <gmock/gmock.h>

#include <vector>

#include "scripts/barescripts.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

// A command without a handler silently gives 0, so nothing else would show that one is missing.
// The two free ids that tests of bare scripts use are taken first, whether or not those tests have run: a command of
// the library with either id would then be logged as a second handler.
TEST(CommandLibrary, EveryIdInUseHasExactlyOneHandler) {
    BareScripts::register_own_commands();
    register_script_commands();
    EXPECT_EQ(log_text(), "");

    std::vector<int> unused;
    for (int id = 0; id < CommandIdLimit; ++id) {
        if (!command_exists(id)) unused.push_back(id);
    }
    EXPECT_THAT(unused, testing::ElementsAre(149, 156, 471, 484, 485, 486));
    EXPECT_EQ(CommandIdLimit - unused.size() - 2, 513);
    EXPECT_FALSE(command_exists(-1) || command_exists(CommandIdLimit));
}

}  // namespace
}  // namespace zyr
