#include "app/title.h"

#include "foundation/globals.h"
#include "graphics/input/keyboard.h"
#include "graphics/pacing.h"
#include "graphics/pages.h"
#include "graphics/palette.h"
#include "graphics/spritefiles.h"
#include "state/controls.h"
#include "state/joystick.h"
#include "state/sounds.h"
#include "ui/frameloop.h"
#include "world/mapdisplay.h"

namespace zyr {
namespace {

// The lock keys read as held for as long as they are on.
bool any_key_pressed() {
    for (int code = to_int(Key::Digit1); code <= to_int(Key::F12); ++code) {
        const Key key{code};
        if (key != Key::CapsLock && key != Key::NumLock && key_pressed(key)) return true;
    }
    return false;
}

// The controls listen only to a joystick whose button has been pressed here.
bool joystick_chosen() {
    for (int number = 0; number < JoystickCount; ++number) {
        state::gotj[number] = poll_joystick(number) && (joy_button_down(Joy::Button1) || joy_button_down(Joy::Button2));
        if (!state::gotj[number]) continue;
        readjoysettings();
        release_joy_buttons();
        return true;
    }
    return false;
}

}  // namespace

bool titlescr() {
    constexpr int FadeInFrame = 2;  // The first that shows the picture.
    loadmxs(game + ".mxs", state::gen[Gen::TitleBackdrop], *vpages[BackdropPage]);
    play_title_song();

    const FrameLoop loop(Paging::Flip, speedcontrol);
    for (int frame = 1;; ++frame) {
        loop.begin_frame();
        control();
        if (pressed(ControlSlot::Cancel)) return false;
        if (pressed(ControlSlot::Use) || any_key_pressed() || joystick_chosen()) return true;

        loop.show();
        copypage(BackdropPage, dpage);
        if (frame == FadeInFrame) fadein();
        loop.wait();
    }
}

void play_title_song() {
    if (state::gen[Gen::TitleMusic] > 0) wrappedsong(state::gen[Gen::TitleMusic] - 1);
}

}  // namespace zyr
