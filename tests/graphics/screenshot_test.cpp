/*
 * Presses F12 through the script and looks at which picture files appear and what they show. Key
 * reads do the saving, so the script has to be played to its end before the files are checked.
 * File names take their stem from sourcerpg, and the number is the first one free.
 */
#include "graphics/screenshot.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <filesystem>

#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "graphics/bmp.h"
#include "graphics/pages.h"
#include "graphics/palette.h"
#include "graphics/primitives.h"
#include "graphics/spritefiles.h"
#include "support/testscreen.h"

namespace zyr {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class Screenshots : public testing::Test {
protected:
    Screenshots() {
        sourcerpg = "games/quest.rpg";
        tmpdir = "private/";
        makedir(tmpdir);
    }

    void hold_f12(int ticks) {
        // The idle tick lets go of the key, which decides whether a burst is kept.
        screen.hold(Key::F12, ticks).idle();
        while (!screen.script_finished()) setkeys();
    }

    TestScreen screen;
};

TEST_F(Screenshots, ATapSavesTheShownPageUnderTheFirstFreeNumber) {
    std::string sprite_bytes(200, '\0');
    // Pixels are packed two to a byte down each column, ten bytes for 20 rows. Drawn at (-5, -5),
    // column 5 and rows 6 and 7 land on column 0 and rows 1 and 2.
    sprite_bytes[5 * 10 + 3] = 0x3A;  // Column 5, rows 6 and 7.
    write_file("sprites", sprite_bytes);
    Palette16 palette;
    palette.col[3] = 33;
    palette.col[10] = 100;
    frame_draw(frame_load("sprites", 0, 1, 20, 20).get(), &palette, -5, -5, 1, true, vpage);

    touchfile("quest0000.bmp");
    // Another picture type also occupies its number, so the next free one is 2.
    touchfile("quest0001.png");
    hold_f12(1);
    ASSERT_EQ(file_length("quest0002.bmp"), 65078);
    const FrameRef picture = frame_import_bmp_raw("quest0002.bmp");
    EXPECT_EQ(readpixel(*picture, 0, 1), 33);
    EXPECT_EQ(readpixel(*picture, 0, 2), 100);
}

// Such as another user's file, which this player cannot read.
TEST_F(Screenshots, ANumberIsFreeOnlyWhereNothingAtAllStandsUnderIt) {
    ASSERT_EQ(mkfifo("quest0000.bmp", 0666), 0);
    // The link leads nowhere; a check that follows links would take number 1 as free.
    std::filesystem::create_symlink("nowhere", "quest0001.jpg");
    makedir("quest0002.png");
    hold_f12(1);
    EXPECT_TRUE(std::filesystem::is_fifo("quest0000.bmp"));
    EXPECT_TRUE(std::filesystem::is_symlink("quest0001.jpg"));
    EXPECT_EQ(file_length("quest0003.bmp"), 65078);
}

TEST_F(Screenshots, ABurstIsKeptOnlyIfTheKeyIsHeldUntilItRepeats) {
    hold_f12(3);
    EXPECT_THAT(findfiles(".", "*.bmp"), ElementsAre("quest0000.bmp"));
    hold_f12(9);
    // A held key repeats from its eighth tick, so nine ticks keep the whole burst, one picture a
    // tick, numbered 1 to 9 after the earlier 0.
    EXPECT_THAT(findfiles(".", "*.bmp"), SizeIs(1 + 9));
    EXPECT_TRUE(isfile("quest0009.bmp"));
    EXPECT_THAT(findfiles(tmpdir), IsEmpty());
}

}  // namespace
}  // namespace zyr
