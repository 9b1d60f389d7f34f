// Speed is judged by ratios between benchmarks of one run, which hold on any machine.
#pragma once

#include <initializer_list>
#include <string>

namespace zyr {

enum class Goal { AtLeast, AtMost, None };

// The time per iteration of the benchmark `time_of`, divided by that of the benchmark `over`.
struct Ratio {
    std::string title;
    std::string time_of;
    std::string over;
    Goal goal = Goal::None;
    double target = 0;
};

// Define one at namespace scope to have the ratio printed beside its target at the end of the run.
struct ReportedRatio {
    explicit ReportedRatio(Ratio ratio);
    // A table of them, a row for each ratio: its title, time_of, over, goal and target.
    ReportedRatio(std::initializer_list<Ratio> ratios);
};

}  // namespace zyr
