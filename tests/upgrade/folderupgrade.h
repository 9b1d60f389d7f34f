// Upgrades an unlumped game's folder as the player does, on a copy, where the test gives the upgrade itself:
//
//     EXPECT_THROW(upgrade_folder("game", [] { fatalerror("on the copy"); }), ProgramExit);
#pragma once

#include <functional>
#include <string>

#include "foundation/globals.h"
#include "foundation/paths.h"
#include "support/testfiles.h"
#include "upgrade/staging.h"

namespace zyr {

// The working folder is `folder`, and the game is its "quest", until the upgrade ends. A fatal error throws
// ProgramExit.
inline void upgrade_folder(const std::string& folder, const std::function<void()>& upgrade) {
    const ScopedValue working(workingdir, absolute_path(folder));
    const ScopedValue current(game, join_path(workingdir, "quest"));
    const auto exit = throw_on_exit();
    upgrade_on_copy(upgrade);
}

}  // namespace zyr
