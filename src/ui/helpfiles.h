// The help texts: one file for each help key, in a folder named "zyrhelp".
#pragma once

#include <string>
#include <string_view>

namespace zyr {

// Whether `dirname` holds the file `fname`; for an empty name, whether it is a folder.
bool help_dir_helper(std::string_view dirname, std::string_view fname);

// The first help folder that holds `helpfile` (or exists, for an empty name): in the user's documents, beside the
// program, in the data folder. Failing those, the one beside the program.
std::string get_help_dir(std::string_view helpfile = {});

// The text with a line feed after every line, or a notice that there is none.
std::string load_help_file(std::string_view helpkey);

// Whether save_help_file could write this text now.
bool help_file_is_writeable(std::string_view helpkey);

// Tells the user when the text cannot be saved.
void save_help_file(std::string_view helpkey, std::string_view text);

}  // namespace zyr
