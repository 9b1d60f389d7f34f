// The experience curve and the growth of stats with level.
#pragma once

namespace zyr {

// The experience that takes a hero from the level before to `level`.
int exptolevel(int level);

// The experience that takes a hero from level 0 to `level`. It wraps around past 2^31.
int total_exp_to_level(int level);

// The lower of the level cap and the game's maximum level.
int current_max_level();

// A stat's value at a level, 0 for a negative one. The curve reaches `at_99` at level 99 whatever the maximum is.
int atlevel(int level, int at_0, int at_99);

// A curve up to the game's maximum level that has covered the fraction `midpoint` when half way there.
double atlevel_quadratic(double level, double at_0, double at_max, double midpoint);

}  // namespace zyr
