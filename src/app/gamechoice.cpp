#include "app/gamechoice.h"

#include <fmt/core.h>

#include <optional>

#include "editorlink/link.h"
#include "foundation/cmdline.h"
#include "foundation/errors.h"
#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/ownfolder.h"
#include "foundation/ownfiles/workingfolder.h"
#include "foundation/paths.h"
#include "foundation/util.h"
#include "state/gamestate.h"
#include "state/runsettings.h"
#include "ui/browse.h"
#include "world/mapstate.h"

namespace zyr {
namespace {

bool is_game_folder(const std::string& path) {
    return isfile(join_path(path, "archinym.lmp"));
}

// The first folder ends the search, whether it is a game or not.
std::optional<std::string> game_on_command_line() {
    for (const std::string& argument : cmdline_args) {
        if (argument.empty()) continue;
        const std::string path = absolute_path(argument);
        if (to_lower(path).ends_with(".rpg") && isfile(path)) return path;
        if (isdir(path)) return is_game_folder(path) ? std::optional(path) : std::nullopt;
    }
    return std::nullopt;
}

// An author ships a game by giving the player the game's name.
std::optional<std::string> game_beside_program() {
    if (equal_ignoring_case(exename, "game")) return std::nullopt;
    const std::string stem = join_path(program_folder(), exename);
    if (isfile(stem + ".rpg")) return stem + ".rpg";
    if (is_game_folder(stem + ".rpgdir")) return stem + ".rpgdir";
    return std::nullopt;
}

std::string game_from_browser() {
    constexpr int FadeInAfterFirstFrame = 1;
    std::string path = browse(BrowseKind::Game, "*.rpg", tmpdir, FadeInAfterFirstFrame, "browse_rpg");
    if (path.empty()) exitprogram(false, 0);
    return path;
}

void empty_working_copy() {
    usepreunlump = false;
    workingdir = working_copy_folder();
    if (is_own_folder(OwnName(workingdir))) {
        cleanuptemp();
    } else if (!make_own_folder(OwnName(workingdir))) {
        // Whatever stands there instead is somebody else's, and nothing is unpacked into it.
        fatalerror(fmt::format("Could not make {}, to unpack the game into: {}", workingdir, get_sys_err_string()));
    }
}

}  // namespace

void choose_game() {
    // A working folder that has gone since the last game is made again as it was at start: private, and locked.
    if (!is_own_folder(OwnName(tmpdir))) remake_working_folder(tmpdir);
    exename = trimextension(trimpath(program_path()));
    if (running_as_slave) {
        handshake_with_master();
        state::gam.autorungame = usepreunlump = true;
        return;
    }

    empty_working_copy();
    std::optional<std::string> named = game_on_command_line();
    if (!named) named = game_beside_program();
    state::gam.autorungame = named.has_value();
    sourcerpg = existing_spelling(rtrim(named ? *named : game_from_browser(), "/"));

    usepreunlump = isdir(sourcerpg);
    if (usepreunlump) workingdir = sourcerpg;
}

std::string working_copy_folder() {
    return tmpdir + "playing.tmp";
}

}  // namespace zyr
