/*
 * Checks what mouse and joystick reads report after a scripted change of the device. Each mouse
 * read is compared with the one before it, so the steps within a test form one continuous gesture.
 * The confinement tests also follow the window title, which carries the ScrollLock hint only while
 * a built-in back end holds the pointer.
 */
#include "graphics/input/mouse.h"

#include <gmock/gmock.h>

#include "graphics/allmodex.h"
#include "graphics/backends/backends.h"
#include "support/testscreen.h"

namespace zyr {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

struct Mouse : testing::Test {
    TestScreen screen;

    // The clicks, the button being dragged and where the click began.
    std::tuple<int, int, XYPair> read_at(XYPair position, int buttons_down) {
        screen.mouse(position, buttons_down).tick();
        const MouseInfo mouse = readmouse();
        return {mouse.clicks, mouse.dragging, mouse.clickstart};
    }
};

TEST_F(Mouse, ADragBeginsWithTheReadAfterTheClick) {
    EXPECT_THAT(read_at({5, 6}, MouseLeft), FieldsAre(MouseLeft, 0, XYPair{5, 6}));
    EXPECT_THAT(read_at({7, 8}, MouseLeft), FieldsAre(0, MouseLeft, XYPair{5, 6}));
    // A second button counts as a click of its own, but the drag and its starting point stay with
    // the first.
    EXPECT_THAT(read_at({9, 9}, MouseLeft | MouseRight), FieldsAre(MouseRight, MouseLeft, XYPair{5, 6}));
    EXPECT_THAT(read_at({9, 9}, 0), FieldsAre(0, 0, XYPair{0, 0}));

    EXPECT_THAT(read_at({1, 2}, MouseLeft | MouseRight), FieldsAre(MouseLeft | MouseRight, 0, XYPair{1, 2}));
    // Both buttons went down together and left has been let go, so right takes over the drag from
    // the shared start.
    EXPECT_THAT(read_at({3, 4}, MouseRight), FieldsAre(0, MouseRight, XYPair{1, 2}));
}

TEST_F(Mouse, ScrollLockFreesAConfinedPointerUntilTheNextClick) {
    const ScopedValue built_in(gfxbackend, "sdl");
    // The limits given to mouserect are inclusive: 99 - 10 + 1 = 90 wide and 49 - 20 + 1 = 30
    // high.
    const RectType area{10, 20, 90, 30};
    setwindowtitle("Quest");
    mouserect(10, 99, 20, 49);
    EXPECT_EQ(screen.pointer_confinement(), area);
    EXPECT_EQ(screen.title(), "Quest (ScrlLock to free mouse)");

    screen.tick({Key::ScrollLock});
    read_at({0, 0}, 0);
    EXPECT_EQ(screen.pointer_confinement(), std::nullopt);
    EXPECT_EQ(screen.title(), "Quest");

    read_at({0, 0}, MouseLeft);
    EXPECT_EQ(screen.pointer_confinement(), area);
    EXPECT_EQ(screen.title(), "Quest (ScrlLock to free mouse)");
    mouserect(NoMouseLimit, NoMouseLimit, NoMouseLimit, NoMouseLimit);  // While the built-in back end still holds it.
}

TEST_F(Mouse, ALibraryBackEndIsLeftToFreeThePointerItself) {
    setwindowtitle("Quest");
    mouserect(10, 99, 20, 49);
    screen.tick({Key::ScrollLock});
    EXPECT_NE(screen.pointer_confinement(), std::nullopt);
    EXPECT_EQ(screen.title(), "Quest");
}

TEST(Joystick, TheGamePortFormReadsAPressedButtonAsZero) {
    TestScreen screen;
    std::array joybuf{9, 9, 9, 9};
    // Without a joystick the read fails and must leave the caller's values alone, hence the filler
    // of 9.
    EXPECT_FALSE(readjoy(joybuf, 0));
    EXPECT_THAT(joybuf, ElementsAre(9, 9, 9, 9));

    screen.joystick(JoystickState{.buttons = 1, .x = -100, .y = 40}).tick();
    EXPECT_TRUE(readjoy(joybuf, 0));
    // Position comes first, then two buttons: the pressed one reads 0 and the released one -1.
    EXPECT_THAT(joybuf, ElementsAre(-100, 40, 0, -1));
}

}  // namespace
}  // namespace zyr
