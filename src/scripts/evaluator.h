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
        LongRun,       // The script has run for a while without waiting, and goes on when called again.
    };

    Kind kind = Kind::None;
    int reference = 0;
    bool read = false;  // How the loop used it.
    bool written = false;
    std::string message;  // Of a fault.
    ErrorLevel level = ErrorLevel::Corrupt;
};

enum class Stride { OneStep, UntilErrand };

// Trees that can neither wait nor call a script are evaluated natively in one call, unless this is off or the
// evaluator takes one step at a time. Either way every result, side effect and error is the same.
inline bool evaluate_trees_natively = true;

// Called after each command whose work can be large. Once such commands have run for a while on the clock, the script
// stops for its long run at its next turn, as it does after many turns.
void note_command_time();

// The instance must be attached and in one of the states Read, Next, DoArg and Return. Its end stops the run too.
Errand advance_script(ScriptInst& instance, Stride stride);

// The next long run is due after as many turns as at the start of the program.
void reset_long_run_count();

}  // namespace zyr
