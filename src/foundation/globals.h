// Where the game being played and the program's own files are.
#pragma once

#include <string>

namespace zyr {

inline std::string game;        // `workingdir`, a slash and the archinym: append an extension to name a lump.
inline std::string workingdir;  // The folder of the unlumped game, without a trailing slash.
inline std::string tmpdir;      // This run's private temporary folder, with a trailing slash.
inline std::string sourcerpg;   // The game file or folder that the player chose.
inline std::string orig_dir;    // The current folder at start-up, without a trailing slash.

inline bool running_as_slave = false;  // The editor started this run, and `workingdir` is the editor's own.

}  // namespace zyr
