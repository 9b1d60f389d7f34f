/*
 * Compiles a script into a file of its own, starts it on top of any others, runs the interpreter
 * once and returns what the script has as its result.
 */
#include "harness/evaluate.h"

#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/workingfolder.h"
#include "scripts/commands/library.h"
#include "scripts/interpreter.h"
#include "scripts/runscript.h"

namespace zyr {

int run_script_now(const zs::Script& script) {
    static int last_id = 1'000'000;  // Each has its own, since the cache keeps those before it.
    const int id = ++last_id;
    register_script_commands();
    if (!isdir(tmpdir)) tmpdir = acquiretempdir();
    write_file(tmpdir + std::to_string(id) + ".zsz", compile(script));
    if (!start_script(id, {.reason = "test", .table = 0})) return 0;

    // Kept from before the run, as another script may be on top afterwards.
    const ScriptInst& instance = top_script();
    scriptinterpreter();
    state::wantimmediate = WantImmediate::No;
    return instance.ret;
}

// Wrapped in a return, so that its value ends up in `ret`.
int evaluate(const zs::Node& expression) {
    return run_script_now({{zs::return_(expression)}});
}

}  // namespace zyr
