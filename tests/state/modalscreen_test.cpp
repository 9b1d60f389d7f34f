#include "state/modalscreen.h"

#include <gmock/gmock.h>

#include "graphics/bmp.h"
#include "graphics/primitives.h"
#include "support/testscreen.h"

namespace zyr {
namespace {

TEST(ModalScreen, AScreenshotHoldsWhatIsShownAndTheNextFrameStartsFromTheBackdrop) {
    constexpr int Backdrop = 5;
    constexpr int Drawn = 9;
    TestScreen window;
    window.idle(2).press(Key::F12);
    rectangle(0, 0, 1, 1, Backdrop, vpage);

    ModalScreen screen;
    screen.next_frame();
    rectangle(0, 0, 1, 1, Drawn, screen.page());
    screen.next_frame();

    const FrameRef screenshot = frame_import_bmp_raw("zyrkante0000.bmp");
    ASSERT_TRUE(screenshot);
    EXPECT_EQ(screenshot->row(0)[0], Drawn);
    EXPECT_EQ(vpages[screen.page()]->row(0)[0], Backdrop);
}

}  // namespace
}  // namespace zyr
