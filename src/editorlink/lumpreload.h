// Takes up the lumps that the editor reports as changed, each as soon as the screen that is open allows it.
#pragma once

#include <string_view>

namespace zyr {

// Reads the channel, and reloads what is safe on any screen: general data, pictures, music and items.
void try_reload_lumps_anywhere();

// The same, then everything else. It leaves the queue empty.
void try_to_reload_files_onmap();

// The map's lumps wait until the battle is over.
void try_to_reload_files_inbattle();

// Each says whether the lump is of its kind. An extension has no dot.
bool try_reload_gfx_lump(std::string_view extension);
bool try_reload_music_lump(std::string_view base, std::string_view extension);
bool try_reload_map_lump(std::string_view base, std::string_view extension);

// Finds the maps whose general record has changed since the current map was entered.
void inspect_map_lump();

}  // namespace zyr
