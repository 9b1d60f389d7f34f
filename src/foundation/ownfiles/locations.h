// The folders that the program finds for itself. None of their names ends in a slash unless it says so.
#pragma once

#include <string>
#include <string_view>

namespace zyr {

inline std::string homedir;   // The user's documents; see set_homedir().
inline std::string data_dir;  // A further place for support files; the player leaves it empty.

// "" when the variable is not set.
std::string environment_variable(const char* name);

std::string current_folder();
bool change_folder(std::string_view folder);

// The running executable, and the folder that it is in.
std::string program_path();
std::string program_folder();

// Sets `homedir` to "Documents" in the user's home folder, or to the home folder if it has none.
void set_homedir();
// Creates a new folder that only this user can enter, and returns its absolute name with a trailing slash. It is a
// fatal error if there is nowhere to put it. The folder is held and locked until the program ends or removes it with
// killdir() (foundation/fileutil.h), so everything under its name is found through its descriptor.
std::string acquiretempdir();
// Makes the working folder again where it has vanished, private, held and locked as acquiretempdir() made it. False,
// logged, where it cannot be made.
bool remake_working_folder(const std::string& folder);
// The user's own private folder for files that must not stand where other users could reach them: the runtime folder
// where it is the user's and not shared, else "zyrkante" in the user's cache, made private where it is missing; ""
// where there is neither.
std::string users_private_folder();
// The folder itself ("." for ""), asked through its descriptor, where no other user controls what stands in it; else
// the user's private folder, which may be "". The log says why.
std::string unshared_folder_or_private(const std::string& folder);
// Looks for a support file as named, in `data_dir`, and beside the program. "" when it is in none of them.
std::string finddatafile(std::string_view filename);

}  // namespace zyr
