// Runs scripts with no game around them. Two ids that no command has let a script leave notes and wait.
#pragma once

#include <gmock/gmock.h>

#include <utility>
#include <vector>

#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "gamekit/script.h"
#include "scripts/commandtable.h"
#include "scripts/interpreter.h"
#include "scripts/runscript.h"
#include "state/runsettings.h"
#include "support/testfiles.h"

namespace zyr {

class BareScripts : public testing::Test {
protected:
    using Notes = std::vector<int>;

    static constexpr CommandId NoteCommand{14};
    static constexpr CommandId PauseCommand{36};

    BareScripts() {
        static constexpr Command Commands[] = {
            {NoteCommand, [](Args args) { notes.push_back(args[0]); }},
            {PauseCommand, [](Args) { script_wait(); }},
        };
        register_commands(Commands);
        makedir("scripts");
        tmpdir = "scripts/";
        workingdir = ".";
        err_suppress_lvl = 7;
        resetinterpreter();
    }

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
};

}  // namespace zyr
