/*
 * Evaluates each step's expression against an emptied log, then compares its result and the script
 * error that it logged, naming the step in a failure.
 */
#include "harness/commandsteps.h"

#include <gmock/gmock.h>

#include "scripts/scripterr.h"
#include "scripts/scriptnames.h"
#include "state/runsettings.h"

namespace zyr {

void expect_steps(const std::vector<CommandStep>& steps) {
    const ScopedValue only_log(err_suppress_lvl, to_int(ErrorLevel::Impossible));
    int number = 0;
    for (const CommandStep& step : steps) {
        SCOPED_TRACE(testing::Message() << "step " << ++number << ", " << commandname(step.expression.value));
        take_log();
        EXPECT_EQ(evaluate(step.expression), step.result);
        // An empty string is found in any log, so a step without a report needs its own check.
        if (step.report.empty()) {
            EXPECT_THAT(log_text(), testing::Not(testing::HasSubstr("Scripterr")));
        } else {
            EXPECT_THAT(log_text(), testing::HasSubstr(step.report));
        }
    }
}

}  // namespace zyr
