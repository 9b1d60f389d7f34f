// Each test begins as it would in a process of its own. Before each one the entry point puts back what the tests before
// it may have changed: here the screen, its clock, its pages, the keys, the mouse, the mixer, the music's volume, the
// graphics' caches, the log, the screenshots, the game's generator and the slots of these layers, and through
// add_fresh_start what the libraries above the graphics keep.
#pragma once

namespace zyr {

// A library of tests adds the resets of its own layers while the program starts. They run after those of the graphics,
// in no set order, so each must stand alone.
void add_fresh_start(void (*reset)());

// Called as each test begins, in its own folder.
void start_afresh();

// Puts the slot back, before each test, to the value that it has as the program starts, whoever replaced it. Called
// while the program starts, as add_fresh_start() is.
template <auto& Slot>
bool add_fresh_slot() {
    static const auto initial = Slot;
    add_fresh_start([] { Slot = initial; });
    return true;
}

}  // namespace zyr
