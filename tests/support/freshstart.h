// Each test begins as it would in a process of its own. Before each one the entry point puts back what the tests before
// it may have changed: here the screen, its clock and the graphics' caches, and through add_fresh_start what the
// libraries above the graphics keep.
#pragma once

namespace zyr {

// A library of tests adds the resets of its own layers while the program starts. They run after those of the graphics,
// in no set order, so each must stand alone.
void add_fresh_start(void (*reset)());

// Called as each test begins, in its own folder.
void start_afresh();

}  // namespace zyr
