/*
 * Leads the player through a fixed series of steps, each ended by a click of a joystick button,
 * and derives the thresholds from where the stick stands at that moment. Every frame update polls
 * the joystick, advances the click and, once the countdown has run out, lets complete_step store
 * one result and move on; draw only reads the same Calibration. The results go straight into
 * state::joy, and the settings are written once the closing countdown ends.
 */
#include "state/calibration.h"

#include <fmt/core.h>

#include <optional>
#include <string_view>

#include "foundation/geometry.h"
#include "foundation/rounding.h"
#include "foundation/textformat.h"
#include "gamedata/general.h"
#include "graphics/input/keyboard.h"
#include "graphics/pacing.h"
#include "graphics/pages.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "state/joystick.h"
#include "ui/boxes.h"
#include "ui/frameloop.h"

namespace zyr {
namespace {

constexpr XYPair Middle{ScreenWidth / 2, ScreenHeight / 2};

// In the order in which they are asked for. complete_step advances by adding one, and Prompts is
// indexed by the step, so both depend on this order. The centre must come first, as the four
// thresholds are measured from it.
enum class Step { Center, Up, Down, Left, Right, UseButton, Done };

struct Prompt {
    std::string_view message;
    std::optional<XYPair> arrow;
};

constexpr EnumArray<Step, Prompt, 7> Prompts = {{{
    {"Center Joystick and Press Button"},
    {"Push UP and Press Button", XYPair{160, 45}},
    {"Push DOWN and Press Button", XYPair{160, 155}},
    {"Push LEFT and Press Button", XYPair{50, 110}},
    {"Push RIGHT and Press Button", XYPair{260, 110}},
    {"Press the USE button"},
    {""},
}}};

// A click goes from Idle to Held when a button goes down, to Clicked when both are up, and back to
// Idle one frame later.
enum class Click { Idle, Held, Clicked };

struct Calibration {
    Step step = Step::Center;
    Click click = Click::Idle;
    int countdown = 10;  // Frames before the first click counts, and later before the screen closes.
    XYPair center;
    bool blink = false;
};

XYPair stick() {
    return {state::joy[Joy::X], state::joy[Joy::Y]};
}

// The entries hold the number of the button's own place in state::joy, not whether it is down.
void assign_buttons(Joy use, Joy menu) {
    state::joy[Joy::UseButton] = to_int(use);
    state::joy[Joy::MenuButton] = to_int(menu);
}

// Every press makes its button the use button, so the last one decides.
Click follow_buttons(Click click) {
    const bool first = joy_button_down(Joy::Button1);
    const bool second = joy_button_down(Joy::Button2);
    if (click == Click::Clicked) return Click::Idle;
    // The click counts on release, so the stick has to stay pushed until the button is let go. A
    // second button pressed meanwhile changes nothing.
    if (click == Click::Held) return first || second ? Click::Held : Click::Clicked;
    // If both go down in the same frame, the first button wins.
    if (first) {
        assign_buttons(Joy::Button1, Joy::Button2);
    } else if (second) {
        assign_buttons(Joy::Button2, Joy::Button1);
    }
    return first || second ? Click::Held : Click::Idle;
}

// A third of the way from the pushed position back to the centre.
int threshold(int pushed, int center) {
    // With the centre at 100, a push to 10 gives 10 + 29.7, rounded to 40, and a push to 190 gives
    // 160. The sign of the difference makes one formula serve both directions.
    return round_to_int(pushed - 0.33 * (pushed - center));
}

void complete_step(Calibration& screen) {
    constexpr int ClosingFrames = 4;
    switch (screen.step) {
        case Step::Center: screen.center = stick(); break;
        case Step::Up: state::joy[Joy::UpThreshold] = threshold(stick().y, screen.center.y); break;
        case Step::Down: state::joy[Joy::DownThreshold] = threshold(stick().y, screen.center.y); break;
        case Step::Left: state::joy[Joy::LeftThreshold] = threshold(stick().x, screen.center.x); break;
        case Step::Right: state::joy[Joy::RightThreshold] = threshold(stick().x, screen.center.x); break;
        // follow_buttons has already assigned the button when it was pressed; what is left is to
        // keep the screen open for a moment.
        case Step::UseButton: screen.countdown = ClosingFrames; break;
        case Step::Done: return;
    }
    screen.step = static_cast<Step>(to_int(screen.step) + 1);
}

bool update(Calibration& screen) {
    screen.blink = !screen.blink;
    // Thresholds from finished steps stay in state::joy, but neither the file nor the calibrated
    // mark is written.
    if (key_pressed(Key::Esc)) return false;
    // The second joystick is asked only when the first gives nothing.
    if (!poll_joystick(0)) poll_joystick(1);
    screen.click = follow_buttons(screen.click);
    if (screen.countdown > 0) --screen.countdown;
    // From 10, the first nine calls end here. A click that falls into them is lost, since Clicked
    // lasts for one call; this keeps the button press that may have led here from ending the first
    // step.
    if (screen.countdown > 0) return true;

    if (screen.step == Step::Done) {
        writejoysettings();
        state::gen[Gen::JoystickCalibrated] = 1;
        return false;
    }
    if (screen.click == Click::Clicked) complete_step(screen);
    return true;
}

void draw_stick(const Calibration& screen, int page) {
    centerbox(Middle.x, Middle.y, 100, 80, 1, page);
    centerbox(Middle.x, Middle.y, 20, 20, 3, page);
    if (screen.step == Step::Center) return;
    // A tenth of the distance from the centre is drawn: 300 units to the right move the box 30
    // pixels. Without a measured centre there is nothing to compare with, hence the return above.
    const XYPair pushed = stick() - screen.center;
    centerbox(round_to_int(Middle.x + 0.1 * pushed.x), round_to_int(Middle.y + 0.1 * pushed.y), 10, 10, 15, page);
}

void draw(const Calibration& screen, int page) {
    clearpage(page);
    draw_stick(screen, page);

    const Prompt& prompt = Prompts[screen.step];
    if (prompt.arrow) {
        edgeprint("This way!", prompt.arrow->x - 36, prompt.arrow->y - 5, uilook[UiColor::Description], page);
    }
    edgeprint("Calibrate Joystick", 88, 8, uilook[UiColor::Text], page);

    const int flashing = flashing_color(UiColor::SelectedItem, screen.blink);
    const std::string axes = fmt::format("X={} Y={}", stick().x, stick().y);
    edgeprint(prompt.message, xstring(prompt.message, Middle.x), 174, flashing, page);
    edgeprint(axes, xstring(axes, Middle.x), 184, flashing, page);
}

}  // namespace

void calibrate() {
    // Lives as long as the screen, so each calibration starts at the first step. Both callbacks
    // refer to it until update returns false.
    Calibration screen;
    FrameLoop(Paging::Flip, speedcontrol).run([&] { return update(screen); }, [&](int page) { draw(screen, page); });
}

}  // namespace zyr
