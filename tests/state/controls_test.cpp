#include "state/controls.h"

#include <gmock/gmock.h>

#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/paths.h"
#include "gamedata/general.h"
#include "state/joystick.h"
#include "support/testfiles.h"
#include "support/testscreen.h"

namespace zyr {
namespace {

using testing::ElementsAre;

constexpr int FirstButton = 1;
constexpr int SecondButton = 2;

class Controls : public testing::Test {
protected:
    Controls() { defaultc(); }

    void plug_in(JoystickState stick) {
        screen.joystick(stick).tick();
        detect_joysticks();
    }

    void assume_calibration() {
        state::joy = {{0, 0, -1, -1, 0, 0, 0, 0, 0, -50, 50, -50, 50, to_int(Joy::Button1), to_int(Joy::Button2)}};
        state::gen[Gen::JoystickCalibrated] = 1;
    }

    std::vector<int> watch(ControlSlot slot, int frames) {
        std::vector<int> values;
        for (int frame = 0; frame < frames; ++frame) {
            screen.tick();
            control();
            values.push_back(state::carray[slot]);
        }
        return values;
    }

    TestScreen screen;

private:
    ScopedValue<decltype(state::gen)> gen_{state::gen};
    ScopedValue<decltype(state::joy)> joy_{state::joy};
    ScopedValue<decltype(state::gotj)> sticks_{state::gotj};
    ScopedValue<decltype(state::csetup)> keys_{state::csetup};
};

TEST_F(Controls, EscapeBothCancelsAndRuns) {
    screen.tick({Key::Esc, Key::Left});
    control();
    EXPECT_TRUE(pressed(ControlSlot::Cancel) && pressed(ControlSlot::Run) && pressed(ControlSlot::Left));
    EXPECT_FALSE(held(ControlSlot::Use));
}

TEST_F(Controls, APushedStickRepeatsOnceItIsCalibrated) {
    plug_in({.x = 100, .y = -100});
    EXPECT_THAT(watch(ControlSlot::Up, 2), ElementsAre(0, 0));
    assume_calibration();
    EXPECT_THAT(watch(ControlSlot::Up, 5), ElementsAre(3, 2, 1, 2, 1));
    plug_in({.x = -100});
    EXPECT_THAT(watch(ControlSlot::Left, 5), ElementsAre(3, 1, 2, 1, 2));
}

TEST_F(Controls, TheUseButtonRepeatsAndTheMenuButtonCancelsOnRelease) {
    assume_calibration();
    plug_in({.buttons = FirstButton});
    EXPECT_THAT(watch(ControlSlot::Use, 6), ElementsAre(0, 2, 1, 0, 2, 1));
    plug_in({.buttons = SecondButton});
    EXPECT_THAT(watch(ControlSlot::Run, 3), ElementsAre(0, 2, 2));
    plug_in({});
    EXPECT_THAT(watch(ControlSlot::Cancel, 4), ElementsAre(0, 2, 1, 0));
}

// The settings file lies beside the program, so everything that touches it is in this one test.
TEST_F(Controls, CalibrationIsWrittenToTheSettingsFileAndReadBack) {
    if (!in_a_run_beside_its_own_program()) return;
    const std::string file = join_path(program_folder(), "joyset.ini");
    screen.tick({Key::Ctrl, Key::J});
    screen.joystick(JoystickState{}).idle(12);
    for (const XYPair push : {XYPair{0, 0}, {0, -100}, {0, 90}, {-50, 0}, {100, 0}, {0, 0}}) {
        screen.joystick(JoystickState{SecondButton, push.x, push.y}).idle(2);
        screen.joystick(JoystickState{0, push.x, push.y}).idle(2);
    }
    control();
    EXPECT_TRUE(joystick_calibrated());
    EXPECT_EQ(read_file(file),
              "#Joystick/gamepad configuration\nUPTHRESH=-67\nDOWNTHRESH=60\nLEFTTHRESH=-34\nRIGHTTHRESH=67\n"
              "USEBUTTON=1\nMENUBUTTON=0\n");

    write_file(file, "upthresh= -9 \r\nDOWNTHRESH =1\r\nLEFTTHRESH=x\r\nUSEBUTTON=7\r\nMENUBUTTON=-5\r\n");
    readjoysettings();
    safekill(file);
    EXPECT_THAT(std::span(state::joy).subspan(to_int(Joy::UpThreshold)), ElementsAre(-9, 60, 0, 67, 3, 0));
}

}  // namespace
}  // namespace zyr
