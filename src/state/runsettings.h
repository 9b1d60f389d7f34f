// How this run of the program was started, and where its game keeps things.
#pragma once

#include <string>

namespace zyr {

inline std::string exename;        // The program's file name, without folder or extension.
inline std::string prefsdir;       // The user's folder for this game. It may not exist yet.
inline bool usepreunlump = false;  // The game is an unlumped folder, played in place.

inline bool autotestmode = false;
inline int autosnap = 0;          // Write a checkpoint picture every so many ticks; 0 for never.
inline int err_suppress_lvl = 0;  // Script errors up to this level are only logged.

}  // namespace zyr
