// Starts and stops the graphics, and shows pages in the window.
#pragma once

#include <string>

#include "foundation/geometry.h"

namespace zyr {

// Makes the first pages and opens the window through the first back end that starts. If none does, the program ends.
void setmodex();

// Closes the window and frees the pages, fonts and cached sprites. Does nothing unless setmodex has run.
void restoremode();

// True between those two, when there is a window to show pages in.
bool graphics_running();

// The halves of setmodex and restoremode that need no window.
void modex_init();
void modex_quit();

// Shows the page with the screen palette. One that differs in size from the window is padded or cut.
void setvispage(int page);

// Draws the frame rate on every page shown. Ctrl+` turns it on, in a window that setmodex opened without it.
inline bool showfps = false;

// The size of the window in game pixels.
XYPair get_windowsize();

// Follows a resize by the user, then replaces the page with a blank one of the window's size if its own differs.
// Returns whether it did.
bool updatepagesize(int page);

// Lets the window's size vary, down to the given size; -1 stands for 320 or 200.
void unlockresolution(int min_width = -1, int min_height = -1);
void setresolution(int width, int height);

// Locks the window and every page to 320 x 200 again.
void resetresolution();

// The hot keys: Shift+1+R unlocks or locks the window's size, and Shift+1+] and Shift+1+[ change it.
void resize_window_on_hot_keys();

void setwindowtitle(const std::string& title);

// Shows a title without making it the remembered one.
void settemporarywindowtitle(const std::string& title);

// The title last given to setwindowtitle.
const std::string& remembered_window_title();

// With no window: forgets its title, its size, its smallest size and whether pages follow it, as the program starts.
void forget_window_settings();

}  // namespace zyr
