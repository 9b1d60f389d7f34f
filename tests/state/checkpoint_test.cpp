#include "state/checkpoint.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>

#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/workingfolder.h"
#include "support/testfiles.h"
#include "support/testscreen.h"

namespace zyr {
namespace {

// As on a full disk: neither an empty picture nor a part of one is kept, in the working folder or beside the game.
TEST(Checkpoint, OneThatCannotBeWrittenWholeLeavesNothing) {
    tmpdir = acquiretempdir();
    orig_dir = current_folder();
    in_own_process([] {
        const TestScreen screen;
        std::signal(SIGXFSZ, SIG_IGN);
        constexpr rlimit Room{500, 500};  // Less than the header and palette, more than the log's line.
        setrlimit(RLIMIT_FSIZE, &Room);
        write_checkpoint();
        EXPECT_FALSE(is_taken(OwnName("checkpoint00000.bmp")));
        EXPECT_FALSE(is_taken(OwnName(tmpdir + "checkpoint.bmp")));
        EXPECT_THAT(log_text(), testing::HasSubstr("could not write the picture"));
    });
}

}  // namespace
}  // namespace zyr
