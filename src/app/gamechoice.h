// Decides which game to play.
#pragma once

#include <string>

namespace zyr {

// Takes the editor's game, or one from the command line, or one named like the program, or else asks in the file
// browser, whose cancel ends the program. Sets `sourcerpg` and `workingdir`.
void choose_game();

// Where a game is unpacked or copied to, inside the temporary folder.
std::string working_copy_folder();

}  // namespace zyr
