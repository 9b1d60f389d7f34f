#include "scripts/scripttree.h"

#include <cstdint>
#include <vector>

#include "scripts/scriptcode.h"

namespace zyr {
namespace {

enum class Visit : std::uint8_t { NotYet, Open, Done };

// Those that the evaluator enters, and whose arguments it therefore follows. Most arguments are plain values, so the
// kind is looked at first.
[[gnu::always_inline]] inline bool is_entered(std::span<const int> code, int index) {
    if (!has_plain_node(code, index)) return false;
    const ScriptCommand node{static_cast<NodeKind>(code[index])};
    return !node.is_plain() && node.kind > NodeKind::Noop && has_node(code, index);
}

struct Step {
    int node = 0;
    int next_argument = 0;
};

}  // namespace

std::optional<int> node_inside_itself(std::span<const int> code) {
    constexpr int Root = 0;
    if (!is_entered(code, Root)) return std::nullopt;

    // A walk down the tree that remembers the way back, so that a node met again on it closes a loop.
    std::vector<Visit> visits(code.size(), Visit::NotYet);
    std::vector<Step> way{{Root}};
    visits[Root] = Visit::Open;
    while (!way.empty()) {
        Step& step = way.back();
        if (step.next_argument == node_head(&code[step.node]).argc) {
            visits[step.node] = Visit::Done;
            way.pop_back();
            continue;
        }
        const int argument = code[step.node + NodeHeadWords + step.next_argument++];
        if (!is_entered(code, argument) || visits[argument] == Visit::Done) continue;
        if (visits[argument] == Visit::Open) return argument;
        visits[argument] = Visit::Open;
        way.push_back({argument});
    }
    return std::nullopt;
}

}  // namespace zyr
