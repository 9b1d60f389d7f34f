// Random numbers. A replay repeats a run only if it draws in the same order, so make one draw per statement.
#pragma once

namespace zyr {

// Restarts the game's sequence. Every bit of the seed counts, its fraction too.
void seed_random(double seed);
// The next number of the game's sequence, uniform in [0, 1).
double random_fraction();
// floor(random_fraction() * limit): 0 to limit - 1 for a positive limit. It draws once whatever the limit.
int random_below(int limit);
// From `number` less `percent` percent up to, but never reaching, `number` plus as much. It always draws once.
int range(int number, int percent);

// The sequence as the program starts, before any seed.
void forget_seed();

// Uniform in [0, 1) and apart from the game's sequence: for names of temporary files and the like.
double unseeded_random_fraction();

}  // namespace zyr
