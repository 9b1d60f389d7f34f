// The one spelling of the player's temporary files and probes, by which a sweep tells its leftovers from the files
// that people name, and the making of something under a new name until one is free.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zyr {

inline constexpr std::string_view ProbeName = "__testwrite";  // Of a folder that is tried for writing.

// "NAME.~zyrkante-<process>-<count>.tmp", in fixed-width lower-case hexadecimal: the name of every temporary file that
// the player writes beside NAME, and of its probes. No person names a file so, and no two of the player's files share
// one, so a file under it that nobody holds locked can only be one that a player left when it died.
std::string unique_temporary_spelling(std::string_view name);
// Whether a name, without its folder, is one that unique_temporary_spelling() gives, whatever its NAME.
bool is_unique_temporary_name(std::string_view name);
// The path of the file that a temporary file of that path stands beside, NAME in its folder; any other path as it is.
std::string_view beside_temporary(std::string_view path);

// Makes something under one new name after another, until `make` has made it under one, or fails, with errno set, for
// another reason than that the name is taken (EEXIST). Only what others put there meanwhile takes a new name, so a few
// tries are plenty.
bool make_under_new_name(const std::function<std::string()>& next_name,
                         const std::function<bool(const std::string& name)>& make, int attempts = 100);

}  // namespace zyr
