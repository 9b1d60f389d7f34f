// Compiled scripts whose trees have been damaged so that a node contains itself.

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/file.h"
#include "foundation/globals.h"
#include "harness/evaluate.h"
#include "hostile/furnishedgame.h"
#include "hostile/rounds.h"
#include "scripts/runscript.h"
#include "scripts/scripterr.h"
#include "state/runsettings.h"
#include "support/testfiles.h"
#include "ui/slices/slice.h"

namespace zyr {
namespace {

constexpr int Flow = to_int(NodeKind::Flow);
constexpr int Number = to_int(NodeKind::Number);
constexpr int Command = to_int(NodeKind::Command);
constexpr int Do = to_int(zyr::Flow::Do);

// Each would nest without end as it ran, making a slice or raising an error at every level of the way.
const std::vector<int> Loops[] = {
    {Flow, Do, 1, 0},
    {Flow, Do, 2, 5, 0, Command, to_int(CommandId::CreateContainer), 2, 10, 10, Number, 1},
    {Flow, Do, 2, 5, 0, Command, to_int(CommandId::FreeSlice), 1, 9, Number, 0},
    {Flow, Do, 1, 4, Flow, Do, 2, 9, 0, Command, to_int(CommandId::CreateText), 0},
};

void require(bool holds, std::string_view what) {
    if (!holds) throw std::runtime_error(std::string(what));
}

TEST(HostileScripts, ANodeThatContainsItselfIsRefusedAtOnce) {
    const std::string archive = furnished_game().word(Gen::ErrorLevel, 6).write_archive();
    play_cases(std::size(Loops), [&](Dice&, int number) {
        RunningGame game(archive);
        err_suppress_lvl = to_int(ErrorLevel::Corrupt);  // So that no error screen waits for keys.
        const int slices = live_slice_count();
        write_file(tmpdir + "50.zsz", zs::script_file(Loops[number % std::size(Loops)]));
        call_command(CommandId::RunScriptById, 50);
        play_on(game, 5);
        const std::string log = game.log();
        require(log.find("lies inside itself") != std::string::npos, "the loop was not reported:\n" + log);
        require(live_slice_count() <= slices + 10, fmt::format("{} slices were left", live_slice_count() - slices));
    });
}

}  // namespace
}  // namespace zyr
