// The scripts of a built game, and the lumps that hold and name them.
#pragma once

#include <map>
#include <string>

#include "gamekit/script.h"

namespace zyr {

struct GameTrigger {
    int script = 0;  // 0 for one that was never imported.
    std::string name;
};

struct GameScripts {
    std::map<int, zs::Script> by_id;
    std::map<int, GameTrigger> triggers;  // By trigger number.
    std::map<CommandId, std::string> command_names;
};

// Writes those of ".zsp", "plotscr.lst" and "lookup1.bin" that would not be empty into the working folder.
void write_script_lumps(const GameScripts& scripts);

}  // namespace zyr
