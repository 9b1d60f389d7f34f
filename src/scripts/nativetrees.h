// Finds the trees of a script that the evaluator may run in one native call: trees of operators, variables,
// constants, plain blocks, ifs, loops and the few commands that can neither wait, start a script nor open a screen.
// Anything else in them, and any shape that the stepwise evaluator would refuse, leaves the tree to be stepped.
#pragma once

#include <span>
#include <vector>

namespace zyr {

// For each word of the code: the most stack entries that a native evaluation of the node there may take, or 0 when
// no such node begins there. Only nodes that the root reaches are marked.
std::vector<int> native_stack_needs(std::span<const int> code);

}  // namespace zyr
