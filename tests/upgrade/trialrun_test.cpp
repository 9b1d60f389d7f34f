// The upgrade is first tried on the game itself, until the first write that it would make. Only the upgrade's own
// writes end that trial.

#include <gmock/gmock.h>

#include "foundation/errors.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "gamekit/gamebuilder.h"
#include "support/testfiles.h"
#include "support/testscreen.h"
#include "ui/errorscreen.h"
#include "upgrade/folderupgrade.h"

namespace zyr {
namespace {

// F12 on the error screen both takes the picture and lets the game go on.
TEST(TrialRun, AScreenshotOfAnErrorScreenItShowsIsNoWriteOfTheUpgrade) {
    const std::string game = GameBuilder().map({"@."}).write_folder();
    const auto before = files_below(game);
    sourcerpg = "quest.rpg";
    tmpdir = "private/";
    makedir(tmpdir);
    const ScopedValue error_screen(slots::showerror, show_error_screen);
    TestScreen screen;
    screen.leisurely().press(Key::F12).press(Key::Enter);

    int runs = 0;
    upgrade_folder(game, [&] {
        ++runs;
        showerror("A lump of the game is odd");
    });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(isfile("quest0000.bmp"));
    EXPECT_TRUE(files_below(game) == before);
}

}  // namespace
}  // namespace zyr
