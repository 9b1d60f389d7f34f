// The statement that a script is in, written out for the debugger.
#pragma once

#include <string>

#include "scripts/scriptstate.h"

namespace zyr {

// The nodes from the root of instance `slot` down to its current one: "do(if(equal(var0,3),then(wait(5)".
// A very long text loses its beginning. Every instance from `slot` up is attached again if it was evicted.
std::string scriptstate(int slot);

// Moves a copy of an attached instance to its parent node, saved below `position`, and lowers that past the two
// entries. False when the stack holds no such thing.
bool readstackcommand(ScriptInst& copy, const Stack& stack, int& position);

// `args` is the number of arguments that the script declares.
std::string localvariablename(int index, int args);
std::string mathvariablename(int reference, int args);

}  // namespace zyr
