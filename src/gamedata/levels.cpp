/*
 * Works out what levels cost in experience and how stats grow with them. total_exp_to_level sums
 * exptolevel over the levels. The two stat curves differ in scale: atlevel is tied to level 99,
 * atlevel_quadratic to the maximum level in state::gen.
 */
#include "gamedata/levels.h"

#include "foundation/rounding.h"
#include "foundation/util.h"
#include "gamedata/general.h"

namespace zyr {
namespace {

constexpr int FirstLevelExp = 30;
constexpr int MaxLevelExp = 1000000;
constexpr int FirstCappedLevel = 55;  // Every level from here on costs MaxLevelExp.

}  // namespace

int exptolevel(int level) {
    if (level == 0) return 0;
    if (level >= FirstCappedLevel) return MaxLevelExp;
    int experience = FirstLevelExp;
    // Each step rounds before it feeds the next, so a closed formula would drift: levels 1 to 3
    // cost 30, 41 and 54.
    for (int reached = 1; reached < level; ++reached) experience = round_to_int(experience * 1.2 + 5);
    return experience;
}

int total_exp_to_level(int level) {
    // The loop below already covers level 55, so level 57 adds 2 * 1000000 here.
    int total = level > FirstCappedLevel ? (level - FirstCappedLevel) * MaxLevelExp : 0;
    for (int step = 1; step <= small(level, FirstCappedLevel); ++step) total += exptolevel(step);
    return total;
}

int current_max_level() {
    return small(state::gen[Gen::LevelCap], state::gen[Gen::MaxLevel]);
}

int atlevel(int level, int at_0, int at_99) {
    if (level < 0) return 0;
    constexpr double CurveAt99 = 275.222;
    const double curve = (level / 50.0 + 0.8) * level;
    return round_to_int(curve * ((at_99 - at_0) / CurveAt99) + at_0 + 0.1);
}

double atlevel_quadratic(double level, double at_0, double at_max, double midpoint) {
    if (level < 0) return 0;
    const int max_level = state::gen[Gen::MaxLevel];
    if (max_level <= 0) return at_max;
    const double progress = level / max_level;
    // At progress 0.5 the bracket below is 0.25 + slope / 4, which this slope makes equal to
    // `midpoint`.
    const double slope = 4 * midpoint - 1;
    return at_0 + (at_max - at_0) * ((1 - slope) * progress * progress + slope * progress) + 0.1;
}

}  // namespace zyr
