#include "graphics/input/polling.h"

#include <chrono>
#include <thread>
#include <utility>

#include "graphics/backends/backends.h"
#include "graphics/backends/procptrs.h"
#include "graphics/input/scancodes.h"

namespace zyr {
namespace {

constexpr std::chrono::milliseconds PollInterval{25};

// These three are touched only under keybdmutex.
KeyStates keybdstate{};
int mouseflags = 0;      // The buttons clicked since the last read.
int mouselastflags = 0;  // The buttons that were down at the last look.

std::jthread keybdthread;

void latch_keys() {
    backend.io_updatekeys(keybdstate.data());
    for (int& state : keybdstate) {
        const bool down = (state & KeyDownNow) != 0;
        const bool went_down = down && (state & KeyDown) == 0;
        state = (state & KeyPressed) | (went_down ? KeyPressed : 0) | (down ? KeyDown : 0);
    }
}

void latch_clicks(int buttons) {
    mouseflags |= buttons & ~mouselastflags;
    mouselastflags = buttons;
}

void poll_once() {
    const std::lock_guard lock(keybdmutex);
    latch_keys();
    int unused = 0;
    int buttons = 0;
    backend.io_getmouse(&unused, &unused, &unused, &buttons);
    latch_clicks(buttons);
}

// It follows the player's fingers, so it sleeps in real time whatever clock paces the game.
void pollingthread(const std::stop_token& endpollthread) {
    while (!endpollthread.stop_requested()) {
        poll_once();
        std::this_thread::sleep_for(PollInterval);
    }
}

}  // namespace

void start_input_polling() {
    stop_input_polling();
    keybdstate = {};
    mouseflags = 0;
    mouselastflags = 0;
    if (wantpollingthread) keybdthread = std::jthread(pollingthread);
}

void stop_input_polling() {
    if (!keybdthread.joinable()) return;
    keybdthread.request_stop();
    keybdthread.join();
}

void io_amx_keybits(int* keybd) {
    for (int key = 0; key < KeyCount; ++key) {
        keybd[key] = keybdstate[key];
        keybdstate[key] &= ~KeyPressed;
    }
}

void io_amx_mousebits(int* mx, int* my, int* mwheel, int* mbuttons, int* mclicks) {
    backend.io_getmouse(mx, my, mwheel, mbuttons);
    latch_clicks(*mbuttons);
    *mclicks = std::exchange(mouseflags, 0);
    *mbuttons |= *mclicks;
}

}  // namespace zyr
