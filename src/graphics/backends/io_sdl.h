// The input half of the SDL back end: window events, keys, mouse and joysticks.
#pragma once

namespace zyr {

// Fills the io_ slots of the back-end table.
void io_sdl_setprocptrs();

// Takes every waiting event.
void update_state();

// Shows the pointer if the game wants it and runs in a window, and hides it otherwise.
void io_sdl_restore_cursor();

// Makes the pointer's confinement follow a new zoom.
void io_sdl_reapply_mouserect();

// While on, the pointer stays inside the window even when the game does not confine it.
void set_forced_mouse_clipping(bool forced);

}  // namespace zyr
