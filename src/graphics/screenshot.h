// Pictures of the shown page, and the F12 key that takes them.
#pragma once

#include <string>

namespace zyr {

// Call once per tick, after the keys are read. A tap of F12 saves one numbered picture in the current folder; holding
// it until it repeats saves every tick since the press. Each is taken in the working folder and then given a number
// under which nothing at all stands, so that no picture ever replaces a file.
void snapshot_check();
// Forgets the pictures that wait for F12 to repeat, without touching their files, and searches for a free number from
// the first again.
void forget_screenshots();

// `name` has no extension. The back end saves the picture in its own format if it can; otherwise it is a BMP.
void screenshot(const std::string& name);
void bmp_screenshot(const std::string& name);

}  // namespace zyr
