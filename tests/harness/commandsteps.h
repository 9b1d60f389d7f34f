// Tests of commands, written as a list of expressions with what each gives and what it reports.
#pragma once

#include <string>
#include <vector>

#include "harness/evaluate.h"
#include "harness/testgame.h"

namespace zyr {

struct CommandStep {
    zs::Node expression;
    int result = 0;
    std::string report{};  // A piece of the script error that is logged; empty when there must be none.
};

// Runs the steps in order, with script errors only logged.
void expect_steps(const std::vector<CommandStep>& steps);

}  // namespace zyr
