// The names of a game and of its lumps.
#pragma once

#include <string>
#include <string_view>

namespace zyr {

// The lumps that every map has one of. Each enumerator is the letter in the lump's name.
enum class MapLump : char {
    Tiles = 't',
    Walls = 'p',
    Foes = 'e',
    NpcLocations = 'l',
    NpcDefinitions = 'n',
    DoorLinks = 'd',
    Zones = 'z',
};

// The path of a map's lump: "<archinym>.t07" below map 100, "100.t" from there on.
std::string maplumpname(int map, MapLump lump);

// A number of at least two digits.
std::string filenum(int number);

// The prefix of the game's lump names, in lower case: from "archinym.lmp", or else the name of `source_file`.
std::string readarchinym(const std::string& game_folder, const std::string& source_file);

// The game's long name, or `fallback` when it has none.
std::string getdisplayname(std::string_view fallback);

}  // namespace zyr
