// What start-up checks before it upgrades a game: data that is newer than this program, and maps with lumps missing.
#pragma once

#include <string_view>

namespace zyr {

void rpg_sanity_checks();

// Warns, once for each game, that it needs a newer player. It is a fatal error while the editor is linked.
void future_rpg_warning();
// Forgets which game was warned of, so that the next one is warned of again, as when the program starts.
void forget_future_rpg_warning();

// Logs the change, if there is one.
void clamp_value(int& value, int min, int max, std::string_view argname);

}  // namespace zyr
