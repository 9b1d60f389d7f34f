/*
 * Reads the mouse and joysticks from the back end, and keeps track of drags and of a pointer
 * confinement that the player can suspend. readmouse() derives drags by comparing successive
 * reads, so its result depends on the reads before it. Confinement goes through
 * set_mouse_limits(); ScrollLock lifts it but leaves the request standing, and the next click that
 * readmouse() sees restores it from remember_mouse_grab.
 */
#include "graphics/input/mouse.h"

#include "graphics/allmodex.h"
#include "graphics/backends/backends.h"
#include "graphics/backends/procptrs.h"
#include "graphics/input/keyboard.h"
#include "graphics/input/polling.h"

namespace zyr {
namespace {

int mouse_dragmask = 0;
XYPair mouse_clickstart;

bool mouse_grab_requested = false;   // The game wants the pointer confined.
bool mouse_grab_overridden = false;  // The player has freed it all the same.
MouseLimits remember_mouse_grab;

// A button drags from the read after its click: a click at (10, 20) sets mouse_clickstart, and if
// the next read finds the button still down without a new click, the drag begins. While it lasts,
// clicks of other buttons leave the start alone.
void follow_drag(const MouseInfo& mouse) {
    const int held_without_click = mouse.buttons & ~mouse.clicks;
    if (mouse_dragmask != 0) {
        if (held_without_click & mouse_dragmask) return;
        mouse_dragmask = 0;
        mouse_clickstart = {};
    }
    for (const int button : {MouseLeft, MouseRight, MouseMiddle}) {
        if (mouse.clicks & button) mouse_clickstart = {mouse.x, mouse.y};
        if (held_without_click & button) {
            mouse_dragmask = button;
            return;
        }
    }
}

void note_grab(MouseLimits limits) {
    mouse_grab_requested = limits != MouseLimits{};
    if (!mouse_grab_requested) {
        settemporarywindowtitle(remembered_window_title());
        return;
    }
    remember_mouse_grab = limits;
    mouse_grab_overridden = false;
    settemporarywindowtitle(remembered_window_title() + " (ScrlLock to free mouse)");
}

void set_mouse_limits(MouseLimits limits) {
    // A library back end has its own way of letting the pointer go.
    if (gfxbackend == rtwin_stuff.name || gfxbackend == sdl_stuff.name) note_grab(limits);
    const std::lock_guard lock(keybdmutex);
    backend.io_mouserect(limits.xmin, limits.xmax, limits.ymin, limits.ymax);
}

}  // namespace

MouseInfo readmouse() {
    MouseInfo mouse;
    {
        const std::lock_guard lock(keybdmutex);
        backend.io_mousebits(&mouse.x, &mouse.y, &mouse.wheel, &mouse.buttons, &mouse.clicks);
    }
    follow_drag(mouse);
    mouse.dragging = mouse_dragmask;
    mouse.clickstart = mouse_clickstart;

    // The click that restores the confinement is still returned to the caller.
    if (mouse.clicks != 0 && mouse_grab_requested && mouse_grab_overridden) set_mouse_limits(remember_mouse_grab);
    return mouse;
}

void movemouse(int x, int y) {
    backend.io_setmouse(x, y);
}

void hidemousecursor() {
    backend.io_setmousevisibility(0);
}

void unhidemousecursor() {
    backend.io_setmousevisibility(-1);
    const std::lock_guard lock(keybdmutex);
    backend.io_mouserect(NoMouseLimit, NoMouseLimit, NoMouseLimit, NoMouseLimit);
}

void mouserect(int xmin, int xmax, int ymin, int ymax) {
    set_mouse_limits({xmin, xmax, ymin, ymax});
}

void free_mouse_on_scroll_lock() {
    if (!mouse_grab_requested || !key_pressed(Key::ScrollLock)) return;
    clearkey(Key::ScrollLock);
    set_mouse_limits({});
    // set_mouse_limits({}) has just cleared the request through note_grab(). It is set again so
    // that readmouse() knows there is a confinement to restore; remember_mouse_grab still holds
    // the rectangle.
    mouse_grab_requested = true;
    mouse_grab_overridden = true;
}

void reset_mouse() {
    mouse_dragmask = 0;
    mouse_clickstart = {};
    mouse_grab_requested = mouse_grab_overridden = false;
    remember_mouse_grab = {};
}

std::optional<JoystickState> readjoy(int joynum) {
    JoystickState state;
    if (!backend.io_readjoysane(joynum, &state.buttons, &state.x, &state.y)) return std::nullopt;
    return state;
}

bool readjoy(std::span<int, 4> joybuf, int joynum) {
    const auto state = readjoy(joynum);
    if (!state) return false;
    // With `buttons` at 2, the first button gives -1 and the second 0.
    const auto game_port_button = [&](int button) { return state->buttons & (1 << button) ? 0 : -1; };
    joybuf[0] = state->x;
    joybuf[1] = state->y;
    joybuf[2] = game_port_button(0);
    joybuf[3] = game_port_button(1);
    return true;
}

}  // namespace zyr
