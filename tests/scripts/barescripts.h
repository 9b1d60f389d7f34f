// Runs scripts with no game around them. Two ids that no command has let a script leave notes and wait.
#pragma once

#include <gmock/gmock.h>

#include <utility>
#include <vector>

#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "gamedata/general.h"
#include "gamekit/script.h"
#include "scripts/commandtable.h"
#include "scripts/interpreter.h"
#include "scripts/runscript.h"
#include "scripts/scriptwatch.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/runsettings.h"
#include "state/scriptvalues.h"
#include "support/testfiles.h"

namespace zyr {

class BareScripts : public testing::Test {
public:
    // Each test registers them again, as the fresh start before it empties the table of commands.
    static void register_own_commands() {
        static constexpr Command Commands[] = {
            {NoteCommand, [](Args args) { notes.push_back(args[0]); }},
            {PauseCommand, [](Args) { script_wait(); }},
        };
        register_commands(Commands);
    }

protected:
    using Notes = std::vector<int>;

    static constexpr CommandId NoteCommand{14};
    static constexpr CommandId PauseCommand{36};

    BareScripts() {
        register_own_commands();
        makedir("scripts");
        resetinterpreter();
        notes.clear();  // A test that reads only the screen leaves its notes behind.
    }
    // As the program does between two games.
    ~BareScripts() override { resetinterpreter(); }

    static zs::Node note(const zs::Node& value) { return zs::cmd(NoteCommand, value); }
    static zs::Node pause() { return zs::cmd(PauseCommand); }

    static void store(int id, std::string_view bytes) { write_file(tmpdir + std::to_string(id) + ".zsz", bytes); }
    static void define(int id, zs::Block body, int version = 2) {
        store(id, zs::compile({std::move(body), "", version}));
    }

    // These give the notes that were made meanwhile.
    static Notes run(int id) {
        start_script(id, triggers::Npc);
        scriptinterpreter();
        return std::exchange(notes, {});
    }
    static Notes run(zs::Block body, int version = 2) {
        resetinterpreter();
        define(1, std::move(body), version);
        return run(1);
    }
    static Notes resume(int value = 0) {
        top_script().state = ExecState::Return;
        state::scriptret = value;
        return run(0);
    }

    static inline Notes notes;

private:
    // What the program forgets between games, and these tests and their scripts change.
    ScopedValue<decltype(state::gen)> gen_{state::gen};
    ScopedValue<decltype(state::global)> globals_{state::global};
    ScopedValue<decltype(state::plotstr)> strings_{state::plotstr};
    // As many timers as a game opens with: scripts of an earlier test may have changed the number.
    ScopedValue<decltype(state::timers)> timers_{state::timers, decltype(state::timers)(DefaultTimerCount)};
    ScopedValue<decltype(state::npcs)> npc_types_{state::npcs};
    ScopedValue<decltype(state::npc)> npcs_{state::npc};
    ScopedValue<decltype(state::ygo)> steps_{state::ygo};
    ScopedValue<decltype(state::scrwatch)> watch_{state::scrwatch};

    ScopedValue<std::string> tmpdir_{tmpdir, "scripts/"};
    ScopedValue<std::string> workingdir_{workingdir, "."};
    ScopedValue<int> suppressed_{err_suppress_lvl, 7};
    // A script run here, outside the frame's loop, may leave this for a loop that never comes.
    ScopedValue<WantImmediate> immediate_{state::wantimmediate, WantImmediate::No};
};

}  // namespace zyr
