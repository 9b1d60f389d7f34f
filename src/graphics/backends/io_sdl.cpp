#include "graphics/backends/io_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/rounding.h"
#include "graphics/backends/builtin.h"
#include "graphics/backends/gfx_sdl.h"
#include "graphics/input/keyboard.h"
#include "graphics/input/mouse.h"

namespace zyr {
namespace {

KeyStates keybdstate{};  // KeyPressed for each key pressed since the last read.

bool rememmvis = true;  // The game wants the pointer shown.
int mouseclicks = 0;    // SDL's bits of the buttons pressed since the last read.

// While confined, the game has a pointer of its own, which moves as the real one does. The real one is kept near the
// middle of the window, so that it never meets an edge. Both positions are in window pixels.
bool mouseclipped = false;
XYPair private_mouse;
XYPair last_real_mouse;
MouseLimits window_limits;

bool forced_mouse_clipping = false;
MouseLimits remember_mouserect;  // What the game last asked for.

bool has_input_focus() {
    return (SDL_GetAppState() & SDL_APPINPUTFOCUS) != 0;
}

XYPair window_size() {
    return sdl_display().framesize * sdl_display().zoom;
}

XYPair real_mouse() {
    XYPair position;
    SDL_GetMouseState(&position.x, &position.y);
    return position;
}

void warp_mouse(XYPair position) {
    SDL_WarpMouse(position.x, position.y);
}

bool near_middle(int position, int extent) {
    return position >= extent * 3 / 8 && position <= extent * 5 / 8;
}

// Returns SDL's bits of the buttons that are down.
int update_mouse() {
    XYPair real;
    const int buttons = SDL_GetMouseState(&real.x, &real.y);
    if (!has_input_focus()) return buttons;
    if (!mouseclipped) {
        private_mouse = real;
        return buttons;
    }

    private_mouse = confine_pointer(window_limits, private_mouse + real - last_real_mouse);
    last_real_mouse = real;
    const XYPair size = window_size();
    if (!near_middle(real.x, size.x) || !near_middle(real.y, size.y)) {
        last_real_mouse = size / 2;
        warp_mouse(last_real_mouse);
    }
    return buttons;
}

void internal_set_mouserect(MouseLimits limits) {
    if (!mouseclipped && limits.xmin >= 0) {
        mouseclipped = true;
        private_mouse = real_mouse();
        last_real_mouse = window_size() / 2;
        if (has_input_focus()) warp_mouse(last_real_mouse);
    } else if (mouseclipped && limits.xmin == NoMouseLimit) {
        mouseclipped = false;
        warp_mouse(private_mouse);
    }
    window_limits = zoom_limits(limits, sdl_display().zoom);
}

void keycombos_logic(const SDL_keysym& key) {
    if ((key.mod & KMOD_ALT) == 0) return;
    if (key.sym == SDLK_RETURN) gfx_sdl_setwindowed(!sdl_display().windowedmode);
    if (key.sym == SDLK_F4) post_terminate_signal();
}

void key_went_down(const SDL_keysym& symbol) {
    keycombos_logic(symbol);
    if (const Key key = scantrans(symbol.sym); key != Key::None) keybdstate[key] = KeyPressed;
}

void input_focus_changed(bool gained) {
    if (gained) {
        io_sdl_restore_cursor();
        if (mouseclipped) private_mouse = last_real_mouse = real_mouse();
    } else {
        SDL_ShowCursor(SDL_ENABLE);
        if (mouseclipped) warp_mouse(private_mouse);
    }
}

void gfx_sdl_process_events() {
    for (SDL_Event event; SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0;) {
        switch (event.type) {
            case SDL_QUIT: post_terminate_signal(); break;
            case SDL_KEYDOWN: key_went_down(event.key.keysym); break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button >= SDL_BUTTON_LEFT && event.button.button <= SDL_BUTTON_RIGHT) {
                    mouseclicks |= SDL_BUTTON(event.button.button);
                }
                break;
            case SDL_ACTIVEEVENT:
                if (event.active.state & SDL_APPINPUTFOCUS) input_focus_changed(event.active.gain != 0);
                break;
            case SDL_VIDEORESIZE: gfx_sdl_window_resized({event.resize.w, event.resize.h}); break;
            default: break;
        }
    }
}

// A key wait shows no pages, so this repaints a window that has been uncovered meanwhile.
void io_sdl_pollkeyevents() {
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (screen && SDL_Flip(screen) != 0) debug("pollkeyevents: SDL_Flip failed: {}", SDL_GetError());
    update_state();
}

// SDL reports CapsLock and NumLock as down for as long as the lock is on; typed capitals rely on that.
void io_sdl_keybits(int* keybd) {
    KeyStates keys = std::exchange(keybdstate, {});
    int symbol_count = 0;
    const Uint8* symbol_down = SDL_GetKeyState(&symbol_count);
    for (int symbol = 0; symbol < symbol_count; ++symbol) {
        if (symbol_down[symbol] && scantrans(symbol) != Key::None) keys[scantrans(symbol)] |= KeyDown;
    }
    keys[Key::Shift] = keys[Key::LeftShift] | keys[Key::RightShift];
    keys[Key::Alt] = keys[Key::LeftAlt] | keys[Key::RightAlt];
    keys[Key::Ctrl] = keys[Key::LeftCtrl] | keys[Key::RightCtrl];
    std::copy(keys.begin(), keys.end(), keybd);
}

void io_sdl_mousebits(int* mx, int* my, int* /*mwheel*/, int* mbuttons, int* mclicks) {
    const int buttons = update_mouse();
    *mx = private_mouse.x / sdl_display().zoom;
    *my = private_mouse.y / sdl_display().zoom;
    *mclicks = fix_buttons(mouseclicks);
    *mbuttons = fix_buttons(mouseclicks | buttons);
    mouseclicks = 0;
}

void io_sdl_setmouse(int x, int y) {
    const XYPair position = XYPair{x, y} * sdl_display().zoom;
    if (mouseclipped) {
        private_mouse = position;
    } else if (has_input_focus()) {
        warp_mouse(position);
    }
}

void io_sdl_setmousevisibility(int visible) {
    rememmvis = visible != 0;
    io_sdl_restore_cursor();
}

void io_sdl_mouserect(int xmin, int xmax, int ymin, int ymax) {
    remember_mouserect = {xmin, xmax, ymin, ymax};
    io_sdl_reapply_mouserect();
}

int io_sdl_readjoysane(int joynum, int* button, int* x, int* y) {
    const auto reading = read_sdl_joystick(joynum);
    if (!reading) return 0;
    *button = reading->buttons;
    *x = round_to_int(reading->x * JoystickRange);
    *y = round_to_int(reading->y * JoystickRange);
    return 1;
}

}  // namespace

void update_state() {
    SDL_PumpEvents();
    update_mouse();
    gfx_sdl_process_events();
}

void io_sdl_restore_cursor() {
    SDL_ShowCursor(sdl_display().windowedmode && rememmvis ? SDL_ENABLE : SDL_DISABLE);
}

void io_sdl_reapply_mouserect() {
    const XYPair image = sdl_display().framesize;
    const bool whole_image = forced_mouse_clipping && remember_mouserect.xmin == NoMouseLimit;
    internal_set_mouserect(whole_image ? MouseLimits{0, image.x - 1, 0, image.y - 1} : remember_mouserect);
}

void set_forced_mouse_clipping(bool forced) {
    if (std::exchange(forced_mouse_clipping, forced) != forced) io_sdl_reapply_mouserect();
}

// Having events of its own, this back end needs no set-up for input and is never polled.
void io_sdl_setprocptrs() {
    backend.io_init = [] {};
    backend.io_pollkeyevents = io_sdl_pollkeyevents;
    backend.io_waitprocessing = update_state;
    backend.io_keybits = io_sdl_keybits;
    backend.io_updatekeys = io_dummy_updatekeys;
    backend.io_mousebits = io_sdl_mousebits;
    backend.io_getmouse = io_dummy_getmouse;
    backend.io_setmouse = io_sdl_setmouse;
    backend.io_setmousevisibility = io_sdl_setmousevisibility;
    backend.io_mouserect = io_sdl_mouserect;
    backend.io_readjoysane = io_sdl_readjoysane;
}

}  // namespace zyr
