// A benchmark that plays a game does it as the player does, with the slots that the player fills at start-up, in a
// folder of its own. It puts all of that back at the end, so that the benchmarks after it run as they would alone.
#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "foundation/errors.h"
#include "foundation/helpscreen.h"
#include "graphics/palette.h"
#include "harness/testgame.h"
#include "state/controls.h"
#include "state/tags.h"
#include "ui/menudraw.h"
#include "ui/slices/reports.h"
#include "ui/slices/slice.h"

namespace zyr {

class PlayedGame {
public:
    // Installs the game in the folder, and starts it.
    explicit PlayedGame(const TestGame& game);
    PlayedGame(const PlayedGame&) = delete;
    ~PlayedGame();

    RunningGame& running() { return *running_; }

private:
    // Each of those that fill_slots() fills.
    using Slots =
        std::tuple<decltype(slots::exitprogram), decltype(slots::showerror), decltype(slots::show_help_window),
                   decltype(slots::show_wrong_spawned_version_error), decltype(slots::getdefaultpal),
                   decltype(slots::embedtext), decltype(slots::scriptname), decltype(slots::reporterr),
                   decltype(slots::slice_deleted), decltype(slots::visnpc), decltype(slots::vishero),
                   decltype(slots::check_menu_tags), decltype(slots::try_reload_lumps_anywhere)>;
    static auto slot_references() {
        return std::tie(slots::exitprogram, slots::showerror, slots::show_help_window,
                        slots::show_wrong_spawned_version_error, slots::getdefaultpal, slots::embedtext,
                        slots::scriptname, slots::reporterr, slots::slice_deleted, slots::visnpc, slots::vishero,
                        slots::check_menu_tags, slots::try_reload_lumps_anywhere);
    }

    std::string start_folder_;
    std::string folder_;
    std::string tmpdir_before_;
    Slots slots_before_;
    std::optional<RunningGame> running_;
};

}  // namespace zyr
