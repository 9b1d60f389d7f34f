// Each test's own folder goes when the test ends, however the test ends, and only then.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/file.h>

#include <cstdlib>

#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/heldfolders.h"
#include "foundation/locations.h"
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

// Another run of the program opens the program's file afresh, as this does, and gets no turn while one is held.
TEST(ProgramFolderTurn, KeepsAnotherRunWaitingUntilItEnds) {
    const auto another_run_gets_a_turn = [] {
        const Descriptor program(open("/proc/self/exe", O_RDONLY | O_CLOEXEC));
        return flock(program.get(), LOCK_EX | LOCK_NB) == 0;
    };
    for (int turn = 0; turn < 2; ++turn) {
        const ProgramFolderTurn held;  // The second is had only once the first has ended.
        EXPECT_FALSE(another_run_gets_a_turn());
    }
}

}  // namespace
}  // namespace zyr
