// The time that paces the game. Tests replace it, so that they neither wait nor depend on the machine's speed.
#pragma once

namespace zyr {

// Seconds on a steady clock that was already running when the program started, so it also serves as a seed.
double timer();
void sleep_ms(int milliseconds);

struct Clock {
    double (*now)();
    void (*sleep)(int milliseconds);
};

// Returns the clock that was in use.
Clock replace_clock(Clock replacement);

}  // namespace zyr
