// Runs a piece of script at once, in a game that has been started or merely installed:
//
//     EXPECT_EQ(call_command(CommandId::PayMoney, 30), -1);
//
// It runs as a real script on top of any others. If it waits it is left waiting, and goes on as the game's frames do.
#pragma once

#include "gamekit/script.h"

namespace zyr {

// The script's result; 0 if it has none yet.
int run_script_now(const zs::Script& script);

int evaluate(const zs::Node& expression);

// The arguments are numbers, enumerators or expressions such as zs::literal("text").
template <typename... Arguments>
int call_command(CommandId id, const Arguments&... arguments) {
    return evaluate(zs::cmd(id, arguments...));
}

}  // namespace zyr
