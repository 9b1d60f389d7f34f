// The names that the player gives its temporary files and probes, how it tells them from the names that people give,
// and the making of something under a new name until one is free.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zyr {

inline constexpr std::string_view ProbeName = "__testwrite";  // Of a folder that is tried for writing.

// The one spelling of each of the player's temporary names: "NAME.tmp" beside NAME, "NAME.resize.tmp" beside a lump
// that is rewritten, and a unique one in the same folder, "NAME.~zyrkante-<process>-<count>.tmp" in fixed-width
// hexadecimal, which no person gives a file, for a file that gets its name only once it is locked.
std::string temporary_spelling(std::string_view name);
std::string resize_spelling(std::string_view name);
std::string unique_temporary_spelling(std::string_view name);
// Whether a name, without its folder, is one that unique_temporary_spelling() gives.
bool is_unique_temporary_name(std::string_view name);
// Whether the name is one that the player gives a temporary file of its own beside a file that it writes in that
// folder, as `writes` says of NAME: "NAME.tmp", "NAME.resize.tmp", or "NAME.<process>-<count>.tmp" as earlier versions
// spelt a unique one. A unique name of today's spelling is the player's whatever NAME is.
bool is_players_temporary_name(std::string_view name, const std::function<bool(std::string_view file)>& writes);

// Makes something under one new name after another, until `make` has made it under one, or fails, with errno set, for
// another reason than that the name is taken (EEXIST). Only what others put there meanwhile takes a new name, so a few
// tries are plenty.
bool make_under_new_name(const std::function<std::string()>& next_name,
                         const std::function<bool(const std::string& name)>& make, int attempts = 100);

// Whether the name, without its folder, is one that the player gives a temporary file of its own in a folder where it
// writes the files of which `writes` says so, as above: "NAME.tmp" or "NAME.resize.tmp" beside one of
// them, and the unique names of files locked before they have their names and of the probes of a folder.
bool is_own_temporary_name(std::string_view name, const std::function<bool(std::string_view file)>& writes);

}  // namespace zyr
