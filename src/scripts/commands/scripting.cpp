// Commands about scripts themselves: calling one by its number, seeding their dice, and tracing and testing them.

#include "foundation/debuglog.h"
#include "graphics/clock.h"
#include "graphics/input/replay.h"
#include "scripts/commands/library.h"
#include "scripts/runscript.h"
#include "scripts/scriptchecks.h"
#include "scripts/scripterr.h"
#include "state/checkpoint.h"
#include "state/runsettings.h"
#include "state/scriptvalues.h"

namespace zyr {
namespace {

// As with any call, the result is that of the called script, once it has ended.
void runscriptbyid(Args args) {
    if (runscript(args[0], triggers::CallById) != ScriptStart::Started) {
        scripterr(fmt::format("run script by id failed loading {}", args[0]), ErrorLevel::Corrupt);
        state::scriptret = -1;
        return;
    }
    for (int index = 1; index < args.count(); ++index) setscriptarg(index - 1, args[index]);
}

void trace(Args args) {
    if (valid_plotstr(args[0])) debug("TRACE: {}", state::plotstr[args[0]].s);
}

// The arguments are pairs of a name in the script's string table and a value.
void trace_values(Args args) {
    std::string line;
    for (int index = 0; index < args.count(); index += 2) {
        if (index > 0) line += ", ";
        if (const auto name = script_string_literal(args[index])) line += *name + " = ";
        if (index + 1 < args.count()) line += std::to_string(args[index + 1]);
    }
    debug("TRACE: {}", line);
}

void test_checkpoint(Args) {
    if (autotestmode) {
        write_checkpoint();
    } else {
        debug("_checkpoint ignored");
    }
}

void noop(Args) {
    scripterr("encountered clean noop", ErrorLevel::Diagnostic);
}

void seedrandom(Args args) {
    mersenne_twister(args[0] != 0 ? args[0] : timer());
}

constexpr Command ScriptingCommands[] = {
    {CommandId::RunScriptById, runscriptbyid},
    {CommandId::Noop, noop},
    {CommandId::SeedRandom, seedrandom},

    // For authors.
    {CommandId::Trace, trace},
    {CommandId::TraceValues, trace_values},
    {CommandId::TestCheckpoint, test_checkpoint},
};

}  // namespace

std::span<const Command> scripting_commands() {
    return ScriptingCommands;
}

}  // namespace zyr
