// The check that a compiled script's nodes form a tree, which the loader makes once for each script it reads.
#pragma once

#include <optional>
#include <span>

namespace zyr {

// The word index of a node that is reached again from inside itself, or none. Only the nodes that a run could enter
// are followed, so code that the evaluator refuses anyway is left for it to report. The cost is linear in the size.
std::optional<int> node_inside_itself(std::span<const int> code);

}  // namespace zyr
