// The input half of the rtwin back end: window events, keys, pointer and joysticks.
#pragma once

namespace zyr {

// Fills the io_ slots of the back-end table.
void io_rtwin_setprocptrs();

// Shows the pointer if the game wants it and runs in a window, and hides it otherwise.
void io_rtwin_restore_pointer();

}  // namespace zyr
