// The ways in which the upgrade rewrites a lump. A lump that cannot be rewritten stays as it was, and the program stops
// with a fatal error.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "gamedata/binsize.h"

namespace zyr {

class File;

// `convert` reads the old lump, writes the new one beside it, and says whether every write succeeded. Only a complete
// new lump takes the old one's place.
void rewrite_lump(const std::string& lumpf, const std::function<bool(File& old_lump, File& new_lump)>& convert);

// Pads each record with zeros to the current size of its kind, and notes that size in the game's table. A kind that has
// a lump for each map is `repeating`: the caller notes the size after the last of them.
void updaterecordlength(const std::string& lumpf, BinsizeId bindex, int headersize = 0, bool repeating = false);

// Changes records 0 to `last` as raw words. One that the lump lacks reads as zeros, and is added.
void patch_records(const std::string& lumpf, BinsizeId kind, int last,
                   const std::function<void(std::span<int>)>& patch);

// Zeroes the words from `first` to `last`.
void clear_words(std::span<int> words, int first, int last);

}  // namespace zyr
