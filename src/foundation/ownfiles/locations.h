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
// The same, only where no other user controls what stands in the folder, as is_shared_folder() asks of the very folder
// that is then made current; false, and nothing changes, otherwise.
bool change_to_unshared_folder(std::string_view folder);

// The running executable, and the folder that it is in.
std::string program_path();
std::string program_folder();

// Sets `homedir` to "Documents" in the user's home folder, or to the home folder if it has none.
void set_homedir();
// Looks for a support file as named, in `data_dir`, and beside the program. "" when it is in none of them.
std::string finddatafile(std::string_view filename);

}  // namespace zyr
