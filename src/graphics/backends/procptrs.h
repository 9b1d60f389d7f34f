// The table through which everything reaches the window, the keyboard, the mouse and the joysticks.
// A back end may be a separate library, so the slots use plain C types, and truth is any value but 0.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"

namespace zyr {

struct BackendPalette;
struct RGBColor;
struct Surface;

// The size of the game screen that every back end opens with.
constexpr XYPair StandardResolution{320, 200};

// The bit in gfx_getversion's result that stands for this table.
constexpr int BackendInterfaceV1 = 1;

struct WindowState {
    int focused = 0;
    int minimised = 0;
};

// What a back end need not supply.
inline int gfx_dummy_getresize(XYPair* /*size*/) {
    return 0;
}
inline void gfx_dummy_setresizable(int /*able*/) {}
inline void io_dummy_pollkeyevents() {}
inline void io_dummy_waitprocessing() {}
inline void io_dummy_keybits(int* /*keybd*/) {}
inline void io_dummy_updatekeys(int* /*keybd*/) {}
inline void io_dummy_mousebits(int* /*mx*/, int* /*my*/, int* /*mwheel*/, int* /*mbuttons*/, int* /*mclicks*/) {}
inline void io_dummy_getmouse(int* /*mx*/, int* /*my*/, int* /*mwheel*/, int* /*mbuttons*/) {}

// Positions and sizes are in pixels of the game screen.
struct BackendProcPtrs {
    // Opens the window. Writes up to `info_size` characters and a terminator about itself, or about why it failed.
    int (*gfx_init)(void (*terminate_signal_handler)(), const char* windowicon, char* info, int info_size) = nullptr;
    void (*gfx_close)() = nullptr;
    int (*gfx_getversion)() = nullptr;
    // `raw` holds rows of `w` bytes without gaps.
    void (*gfx_showpage)(const std::uint8_t* raw, int w, int h) = nullptr;
    // Takes 256 colours and shows the last image again with them at once.
    void (*gfx_setpal)(const RGBColor* pal) = nullptr;
    // Returns 0 to leave the saving to the caller. `fname` has no extension.
    int (*gfx_screenshot)(const char* fname) = nullptr;
    // These two may come before gfx_init.
    void (*gfx_setwindowed)(int iswindow) = nullptr;
    void (*gfx_windowtitle)(const char* title) = nullptr;
    // The slot and its result may be null.
    WindowState* (*gfx_getwindowstate)() = nullptr;
    // Reports a resize by the user once; otherwise returns 0 and leaves `size` alone.
    int (*gfx_getresize)(XYPair* size) = gfx_dummy_getresize;
    void (*gfx_setresizable)(int able) = gfx_dummy_setresizable;
    // Returns how many command-line words it took: 0, 1 or 2.
    int (*gfx_setoption)(const char* opt, const char* arg) = nullptr;
    const char* (*gfx_describe_options)() = nullptr;

    void (*io_init)() = nullptr;
    // Chances to process window events: in each tick of a key wait, and after each short sleep of dowait.
    void (*io_pollkeyevents)() = io_dummy_pollkeyevents;
    void (*io_waitprocessing)() = io_dummy_waitprocessing;
    // Writes the KeyDown and KeyPressed bits of all 128 keys, and forgets the presses.
    void (*io_keybits)(int* keybd) = io_dummy_keybits;
    // For the polling thread: adds KeyDownNow to each key that is down.
    void (*io_updatekeys)(int* keybd) = io_dummy_updatekeys;
    // Forgets the clicks that it reports.
    void (*io_mousebits)(int* mx, int* my, int* mwheel, int* mbuttons, int* mclicks) = io_dummy_mousebits;
    // For the polling thread: the pointer at this instant.
    void (*io_getmouse)(int* mx, int* my, int* mwheel, int* mbuttons) = io_dummy_getmouse;
    void (*io_setmouse)(int x, int y) = nullptr;
    void (*io_setmousevisibility)(int visible) = nullptr;
    // The rectangle is inclusive; an `xmin` of -1 releases the pointer.
    void (*io_mouserect)(int xmin, int xmax, int ymin, int ymax) = nullptr;
    // Returns 0 when there is no such joystick.
    int (*io_readjoysane)(int joynum, int* button, int* x, int* y) = nullptr;

    // Shows a whole surface and returns 0, or 1 on failure. Only the built-in back ends have it.
    int (*gfx_present)(const Surface* surface, const BackendPalette* pal) = nullptr;
};

// The loaded back end. It is fixed once setmodex has run. See keybdmutex for the calls that need a lock.
inline BackendProcPtrs backend;

}  // namespace zyr
