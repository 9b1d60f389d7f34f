// The joysticks of the built-in back ends.

#include <SDL.h>
#include <gmock/gmock.h>

#include <array>

#include "graphics/allmodex.h"
#include "graphics/backends/backends.h"
#include "graphics/input/mouse.h"
#include "support/testfiles.h"

namespace {

int joystick_count = 0;
std::array<Sint16, 2> joystick_axes{};

}  // namespace

// A test machine has no joystick, so these take the place of SDL's own. Of its 40 buttons, every third is down.
// NOLINTBEGIN(readability-identifier-naming)
int SDL_NumJoysticks() {
    return joystick_count;
}
SDL_Joystick* SDL_JoystickOpen(int index) {
    return index == 0 ? reinterpret_cast<SDL_Joystick*>(&joystick_axes) : nullptr;
}
void SDL_JoystickClose(SDL_Joystick* /*joystick*/) {}
int SDL_JoystickNumButtons(SDL_Joystick* /*joystick*/) {
    return 40;
}
Uint8 SDL_JoystickGetButton(SDL_Joystick* /*joystick*/, int button) {
    return button % 3 == 0;
}
Sint16 SDL_JoystickGetAxis(SDL_Joystick* /*joystick*/, int axis) {
    return joystick_axes.at(axis);
}
// NOLINTEND(readability-identifier-naming)

namespace zyr {
namespace {

using testing::HasSubstr;

// A back end keeps its choice and options until the program ends, so each test plays in a process of its own.
class BackendJoystick : public testing::Test {
protected:
    static XYPair joystick_position(Sint16 x, Sint16 y) {
        joystick_count = 9;
        joystick_axes = {x, y};
        const JoystickState state = readjoy(0).value();
        EXPECT_EQ(state.buttons, 0x49249249);
        return {state.x, state.y};
    }
};

TEST_F(BackendJoystick, SdlRoundsJoystickAxes) {
    in_own_process([] {
        setmodex();
        EXPECT_FALSE(readjoy(0));
        EXPECT_EQ(joystick_position(-32768, 32767), (XYPair{-100, 100}));
        EXPECT_EQ(joystick_position(-131, 4096), (XYPair{0, 12}));
        for (const int joynum : {-1, 1, 8}) EXPECT_FALSE(readjoy(joynum));
        EXPECT_THAT(log_text(), HasSubstr("Couldn't open joystick 1: "));
    });
}

TEST_F(BackendJoystick, RtwinFloorsJoystickAxes) {
    in_own_process([] {
        backends_setoption("gfx", "rtwin");
        setmodex();
        EXPECT_EQ(joystick_position(-32768, 0), (XYPair{-100, 0}));
        EXPECT_EQ(joystick_position(-131, 32767), (XYPair{-1, 99}));
    });
}

}  // namespace
}  // namespace zyr
