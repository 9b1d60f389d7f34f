// Brings one kind of the current map's data up to date from its lump while the game runs.
//
// A merge keeps what the game has changed and takes only what the editor has, which it finds by comparing the lump with
// a baseline copy made when the map was entered. A full reload renews the baseline; a merge does not.
#pragma once

#include <string_view>

#include "gamedata/lumpnames.h"

namespace zyr {

enum class Reload { Full, Merge };

void reloadmap_gmap_no_tilesets();
void reloadmap_tilemap_and_tilesets(Reload how);
void reloadmap_passmap(Reload how);
void reloadmap_foemap();
void reloadmap_zonemap();
void reloadmap_npcl(Reload how);
void reloadmap_npcd();

// When it is not, the player is told that `what` could not be reloaded.
bool tilemap_is_same_size(MapLump lump, std::string_view what);

// Whether a word of the map's record is reloaded with the tiles, and not with the rest of the record.
bool gmap_index_affects_tiles(int word);

}  // namespace zyr
