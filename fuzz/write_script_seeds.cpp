// Writes the scripts of the sample game, compiled, into the folder that is named, as seeds for scripts_fuzz. A few
// more put every operator and construct inside expressions, where their values can be seen, and one is damaged code
// whose nodes share branches.

#include <fmt/core.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "gamekit/script.h"
#include "sample/samplegame.h"

namespace zyr {
namespace {

using namespace zs;

// The ids that scripts_fuzz gives its note and pause commands.
Node note(const Node& value) {
    return cmd(CommandId{14}, value);
}

Node pause() {
    return cmd(CommandId{36});
}

Script every_operator() {
    const Node a = local(0);
    const Node b = local(1);
    Block notes;
    for (int op = 0; op <= to_int(MathOp::Sqrt); ++op) notes.push_back(note(math(MathOp{op}, {a, b})));
    return {{for_(local(2), -3, 3,
                  {set(a, local(2) * 715827882 - 1), for_(local(3), -2, 2, {set(b, local(3)), do_(notes)})})}};
}

Script constructs_in_expressions() {
    const Node i = local(0);
    const Node j = local(1);
    return {{
        note(if_(i, {note(1)}, {note(2)}) + while_(j < 3, {inc(j)}) * 10 + for_(i, 1, 3, {note(i)})),
        note(if_(1, {note(3)}) - if_(0, {}, {note(4)}) + do_({note(5)}) * while_(0, {})),
        note((Node(0) && note(5)) + (Node(2) || note(6)) + (j && for_(i, 3, 1, -1, {if_(i == 2, {break_()})}))),
        for_(i, 1, 4, {switch_(i, {2, do_({note(20), continue_()}), 3, do_({note(30)})}, {note(i)})}),
        set(global(3), 7 - pause() * 2),
        for_(global(5), 0, 10, 3, {inc(global(6), global(5)), note(global(6) % 4)}),
        exit_returning(i * 100 + j),
    }};
}

Script tags_and_globals() {
    const Node i = local(0);
    return {{
        for_(i, 1, 40, {cmd(CommandId::SetTag, i, i % 3), cmd(CommandId::WriteGlobal, i, cmd(CommandId::CheckTag, i))}),
        note(cmd(CommandId::ReadGlobal, 4095) + cmd(CommandId::ReadGlobal, 4096)),
        while_(cmd(CommandId::ReadGlobal, 9) < 5, {cmd(CommandId::WriteGlobal, 9, cmd(CommandId::ReadGlobal, 9) + 1)}),
        note(Node(3) / 0 + Node(-7) % 2),
    }};
}

}  // namespace
}  // namespace zyr

int main(int argc, char** argv) {
    using namespace zyr;
    if (argc != 2) {
        fmt::print(stderr, "usage: write_script_seeds FOLDER\n");
        return EXIT_FAILURE;
    }
    std::vector<std::string> files{zs::compile(every_operator()), zs::compile(constructs_in_expressions()),
                                   zs::compile(tags_and_globals()),
                                   // Near the most nodes that the native evaluator takes at once.
                                   zs::shared_branches(11)};
    for (const auto& [id, script] : sample_game().scripts.by_id) files.push_back(zs::compile(script));
    for (std::size_t index = 0; index < files.size(); ++index) {
        if (!write_file(fmt::format("{}/{}.zsz", argv[1], index), files[index])) return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
