// The library of script commands. Each file of this folder holds the commands of one subject, and a table of them.
#pragma once

#include <span>

#include "scripts/commandtable.h"

namespace zyr {

// Hands every table to the interpreter. A file ends in `std::span<const Command> money_commands()`, declared below.
void register_script_commands();

// The tables of the commands that act on the game.

// The tables of the commands that act on slices.

}  // namespace zyr
