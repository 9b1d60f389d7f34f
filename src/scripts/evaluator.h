// Walks the node tree of one script instance: arguments, flow constructs and the common operators.
// It is a state machine rather than a recursion, so that a script can wait in the middle of an expression.
#pragma once

#include <string>

#include "scripts/scripterr.h"
#include "scripts/scriptstate.h"

namespace zyr {

// The evaluator never calls the rest of the game, not even to report an error, since whatever it called might evict
// the code that it is reading. It stops, and leaves such work to its caller.
struct Errand {
    enum class Kind {
        None,
        Execute,       // The current node, whose arguments are in state::retvals or, for a call, still on the stack.
        LoopVariable,  // A for loop has used `reference`, which names no variable.
        Fault,         // The script cannot go on.
    };

    Kind kind = Kind::None;
    int reference = 0;
    bool read = false;  // How the loop used it.
    bool written = false;
    std::string message;  // Of a fault.
    ErrorLevel level = ErrorLevel::Corrupt;
};

enum class Stride { OneStep, UntilErrand };

// The instance must be attached and in one of the states Read, Next, DoArg and Return. Its end stops the run too.
Errand advance_script(ScriptInst& instance, Stride stride);

}  // namespace zyr
