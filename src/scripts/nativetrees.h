// Finds the trees of a script that the evaluator may run in one native call: trees of operators, variables,
// constants, plain blocks, ifs, loops and the few commands that can neither wait, start a script nor open a screen.
// Anything else in them, any shape that the stepwise evaluator would refuse, and too many nodes leave the tree to be
// stepped.
#pragma once

#include <span>
#include <vector>

namespace zyr {

// What a native evaluation of a node may take. Both are 0 where no node that may be evaluated natively begins.
struct NativeNeeds {
    int entries = 0;  // On the stack, at most.
    // Entered, at most, by an evaluation that takes one turn of each loop, numbers and variables included. The
    // evaluator counts them towards the long run as it counts steps: a tree's when it enters the tree, and a loop's
    // again at each further turn.
    int nodes = 0;
};

// For each word of the code. Only nodes that the root reaches are marked.
std::vector<NativeNeeds> native_needs(std::span<const int> code);

}  // namespace zyr
