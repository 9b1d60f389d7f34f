// Paths as text. We write "/", and accept "\" as well when taking a path apart.
#pragma once

#include <string>
#include <string_view>

namespace zyr {

inline constexpr std::string_view PathSeparators = "/\\";

// Turns every backslash into a slash.
std::string normalize_path(std::string_view filename);
// The two with one slash between them; `name` alone if `folder` is empty.
std::string join_path(std::string_view folder, std::string_view name);

// The last component, ignoring one trailing separator: "games/x.rpg" gives "x.rpg", and "games/" gives "games".
std::string trimpath(std::string_view filename);
// What comes before the last separator, normalised; "" when there is none.
std::string trimfilename(std::string_view filename);
// Whether the name is that of an entry of a folder, and so stays in it: not "", "." or "..", and without a "/".
bool is_entry_name(std::string_view name);
// A dot that begins the last component does not start an extension.
std::string trimextension(std::string_view filename);
// The extension without its dot, or "".
std::string justextension(std::string_view filename);

// Always "": this platform has no drive letters.
std::string get_driveletter(std::string_view pathname);
bool is_absolute_path(std::string_view path);
// Puts the current folder before a relative path. It does not resolve "." or "..".
std::string absolute_path(std::string_view pathname);
// A name or a search mask in the form in which names are compared, so that their case does not matter.
std::string anycase(std::string_view filename);

}  // namespace zyr
