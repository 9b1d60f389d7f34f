// The input mutex, and the thread that latches presses and clicks for back ends that have no events of their own.
#pragma once

#include <mutex>

namespace zyr {

// Held round every back-end call for keys, mouse, palette, page and title, since the polling thread makes such calls
// too. Nothing that is called under it may take it again.
inline std::mutex keybdmutex;

// Forgets the latched keys and clicks, and starts the thread if the back end wants it.
void start_input_polling();

// Waits for the thread to end, if there is one.
void stop_input_polling();

// What a polled back end puts into its io_keybits and io_mousebits slots.
void io_amx_keybits(int* keybd);
void io_amx_mousebits(int* mx, int* my, int* mwheel, int* mbuttons, int* mclicks);

}  // namespace zyr
