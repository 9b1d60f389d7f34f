// Each test's own folder goes when the test ends, however the test ends, and only then.

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdlib>

#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/paths.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

using testing::ExitedWithCode;
using testing::IsEmpty;

// The run of its own makes its folder in this test's temporary folder, and ends through exit() in the middle.
TEST(TestFolder, GoesWithAProgramThatEndsInTheMiddleOfATest) {
    if (in_a_run_of_its_own()) std::exit(EXIT_SUCCESS);
    EXPECT_THAT(folder_entries(environment_variable("TMPDIR")), IsEmpty());
}

// A forked child shares its parent's folder, so its end must leave the folder to the parent.
TEST(TestFolderDeathTest, StaysWhenAForkedChildEnds) {
    make_file("kept");
    EXPECT_EXIT(std::exit(EXIT_SUCCESS), ExitedWithCode(EXIT_SUCCESS), "");
    EXPECT_TRUE(isfile("kept"));
}

// What the run writes beside its program is its own: neither the test program's folder nor any other run sees it.
TEST(TestFolder, ARunBesideItsOwnProgramWritesNothingBesideTheTestProgram) {
    const auto left_by = [](pid_t parent) { return join_path(program_folder(), fmt::format("left for {}", parent)); };
    if (in_a_run_beside_its_own_program()) {
        EXPECT_TRUE(write_file(left_by(getppid()), "settings"));
        return;
    }
    const std::string left = left_by(getpid());
    EXPECT_FALSE(isfile(left));
    safekill(left);
}

}  // namespace
}  // namespace zyr
