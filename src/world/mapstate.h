// A map's live data kept in temporary files, so that it can outlast the visit, and the game's other temporary files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gamedata/lumpnames.h"

namespace zyr {

// The two sets of state files: those of leaving and entering maps, and those that scripts keep under their own numbers.
constexpr std::string_view MapStatePrefix = "map";
constexpr std::string_view ScriptStatePrefix = "state";

// What a loader does when it finds no usable state file.
enum class Fallback { LoadLump, KeepLiveData };

// The start of the names of one map's state files.
std::string mapstatetemp(int mapnum, std::string_view prefix);

// These write the current map's data, whatever number they file it under.
void savemapstate_gmap(int mapnum, std::string_view prefix);
void savemapstate_npcl(int mapnum, std::string_view prefix);
void savemapstate_npcd(int mapnum, std::string_view prefix);
void savemapstate_tilemap(int mapnum, std::string_view prefix);
void savemapstate_passmap(int mapnum, std::string_view prefix);
void savemapstate_zonemap(int mapnum, std::string_view prefix);

// A state that is not the size of the current map is reported and not used.
void loadmapstate_gmap(int mapnum, std::string_view prefix, Fallback fallback = Fallback::LoadLump);
void loadmapstate_npcl(int mapnum, std::string_view prefix, Fallback fallback = Fallback::LoadLump);
void loadmapstate_npcd(int mapnum, std::string_view prefix, Fallback fallback = Fallback::LoadLump);
void loadmapstate_tilemap(int mapnum, std::string_view prefix, Fallback fallback = Fallback::LoadLump);
void loadmapstate_passmap(int mapnum, std::string_view prefix, Fallback fallback = Fallback::LoadLump);
void loadmapstate_zonemap(int mapnum, std::string_view prefix, Fallback fallback = Fallback::LoadLump);

// The masks are MapDataMask bits.
void savemapstate(int mapnum, int savemask, std::string_view prefix);
void loadmapstate(int mapnum, int loadmask, std::string_view prefix, Fallback fallback = Fallback::LoadLump);
void deletemapstate(int mapnum, int killmask, std::string_view prefix);

// Deletes every map's state, under both prefixes.
void deletetemps();

// Makes the working copies of the enemies and the formations, which scripts may change.
void makebackups();

// While the editor is linked, copies of the lumps as they were when the map was entered show what it has changed since.
std::string map_backup_name(MapLump lump);
std::string map_record_backup_name();
void make_map_backups();
// The backup to measure against, where it is the player's own: a link in its place, another spelling or another user's
// file is no baseline, and counts as missing.
std::optional<std::string> own_map_backup(std::string backup);

// Deletes the files of the temporary folder and of the working copy. A game that is played in place loses only its
// temporary files, and the editor's folder nothing.
void cleanuptemp();

}  // namespace zyr
