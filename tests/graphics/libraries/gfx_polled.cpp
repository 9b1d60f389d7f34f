// A back-end library without events of its own. Enter and the right mouse button are down at the first poll only.

#include <cstdint>
#include <cstdio>
#include <utility>

#include "graphics/input/mouse.h"
#include "graphics/input/scancodes.h"

using namespace zyr;

extern "C" {

int gfx_getversion() {
    return 1;
}

int gfx_init(void (*)(), const char* /*windowicon*/, char* info, int info_size) {
    std::snprintf(info, info_size, "no window at all");
    return 1;
}

void io_updatekeys(int* keybd) {
    static bool down = true;
    if (std::exchange(down, false)) keybd[to_int(Key::Enter)] |= KeyDownNow;
}

void io_getmouse(int* mx, int* my, int* /*mwheel*/, int* mbuttons) {
    static int buttons = MouseRight;
    *mx = 12;
    *my = 34;
    *mbuttons = std::exchange(buttons, 0);
}

// clang-format off
void gfx_close() {}
void gfx_showpage(const std::uint8_t*, int, int) {}
void gfx_setpal(const void*) {}
int gfx_screenshot(const char*) { return 0; }
void gfx_setwindowed(int) {}
void gfx_windowtitle(const char*) {}
int gfx_setoption(const char*, const char*) { return 0; }
const char* gfx_describe_options() { return ""; }
void io_init() {}
void io_setmousevisibility(int) {}
void io_setmouse(int, int) {}
void io_mouserect(int, int, int, int) {}
int io_readjoysane(int, int*, int*, int*) { return 0; }
// clang-format on
}
