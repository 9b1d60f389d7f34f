/*
 * Checks what reaches the window when a page is shown, how the hot keys change the window's size,
 * and the frame rate display, all against a test screen whose keys, size and clock the tests
 * control.
 */
#include "graphics/allmodex.h"

#include <gmock/gmock.h>

#include "graphics/pages.h"
#include "graphics/primitives.h"
#include "graphics/uilook.h"
#include "support/testscreen.h"

namespace zyr {
namespace {

struct Showing : testing::Test {
    TestScreen screen;

    void resize_key(Key key) { screen.tick({Key::Shift, Key::Digit1, key}); }
};

TEST_F(Showing, APageOfAnotherSizeOrPitchIsFittedToTheWindow) {
    const FrameRef wide = frame_new(400, 300);
    frame_clear(*wide, 5);
    putpixel(*wide, 11, 21, 9);
    // The view shares the pixels of the wide frame, so its rows are 400 apart though it is 320
    // wide. Pixel (11, 21) of the frame is (1, 1) of the view.
    const OwnedPage view(registerpage(*frame_new_view(*wide, 10, 20, ScreenWidth, ScreenHeight)));
    setvispage(view);
    EXPECT_EQ(screen.pixel(1, 1), 9);

    setresolution(330, 210);
    setvispage(view);
    EXPECT_EQ(screen.shown().size, (XYPair{330, 210}));
    // The page still ends at 320x200, and the rest of the larger window is filled with 0.
    EXPECT_EQ(screen.pixel(319, 199), 5);
    EXPECT_EQ(screen.pixel(320, 199), 0);
    EXPECT_EQ(screen.pixel(319, 200), 0);
}

TEST_F(Showing, TheHotKeysUnlockResizeAndLockTheWindow) {
    resize_key(Key::RightBracket);
    EXPECT_EQ(get_windowsize(), (XYPair{320, 200}));

    resize_key(Key::R);
    resize_key(Key::RightBracket);
    setvispage(0);
    EXPECT_EQ(vpages[0]->size(), (XYPair{330, 210}));

    // Far more steps than the one taken up, to show that shrinking stops at 320x200.
    for (int i = 0; i < 40; ++i) resize_key(Key::LeftBracket);
    EXPECT_EQ(get_windowsize(), (XYPair{320, 200}));

    screen.resize_window({500, 1});
    setvispage(1);
    EXPECT_EQ(vpages[1]->size(), (XYPair{500, 200}));

    resize_key(Key::R);
    for (const FrameRef& page : vpages) EXPECT_EQ(page->size(), (XYPair{320, 200}));
}

TEST_F(Showing, CtrlBackquoteShowsTheFrameRate) {
    uilook[UiColor::Text] = 15;
    screen.tick({Key::Ctrl, Key::Backquote});
    for (int i = 0; i < 59; ++i) setvispage(0);
    // 59 pages before and one after make 60 in 1.01 seconds, which is 59.4 a second.
    screen.pass_time(1.01);
    setvispage(0);
    EXPECT_TRUE(screen.shows("fps:59.4"));
}

}  // namespace
}  // namespace zyr
