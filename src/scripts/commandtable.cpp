/*
 * Holds one handler per command id in a single table, which has to be filled before scripts run,
 * as an id without a handler does nothing and yields 0.
 */
#include "scripts/commandtable.h"

#include <new>

#include "foundation/debuglog.h"
#include "foundation/errors.h"

namespace zyr {
namespace {

EnumArray<CommandId, void (*)(Args), CommandIdLimit> handlers{};

}  // namespace

void register_commands(std::span<const Command> commands) {
    for (const Command& command : commands) {
        auto& handler = handlers[command.id];
        if (!handler) handler = command.run;
        // Registering the same function twice stays silent, since the pointers are then equal.
        if (handler != command.run) debug("register_commands: command {} has two handlers", to_int(command.id));
    }
}

bool command_exists(int id) {
    // The range test comes first, so that a bad id never indexes the table.
    return has_index(handlers, id) && handlers[id] != nullptr;
}

void forget_commands() {
    handlers = {};
}

void sfunctions(int id, int argc) {
    state::scriptret = 0;
    if (!command_exists(id)) return;
    // Whatever the command held is lost, so the player cannot go on.
    try {
        handlers[id](Args(argc));
    } catch (const std::bad_alloc&) {
        out_of_memory();
    }
}

void script_wait(int waitarg, int waitarg2) {
    if (!script_running()) return;
    ScriptInst& instance = top_script();
    // A native evaluation expects Return after a command, so this makes it abandon its tree and
    // keep the instance as set here.
    instance.state = ExecState::Wait;
    instance.waitarg = waitarg;
    instance.waitarg2 = waitarg2;
}

}  // namespace zyr
