// The steps that do not go by the format's version: lumps that are missing are made, and short records are lengthened.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zyr {

struct MenuDef;

// `font` gets the built-in font if the game has none.
void upgrade_storage(std::span<int> font);

// The main menu of a game from before authors could make their own.
void create_default_menu(MenuDef& menu);

// The old list of song names: each ends at a comma or a line's end, unless it is in double quotes.
std::vector<std::string> parse_song_names(std::string_view text);

}  // namespace zyr
