// Brings the program up, and takes it down again.
#pragma once

#include <span>

namespace zyr {

// Starts the log, reads the command line, and opens the temporary folder, the window and the sound.
void start_up(std::span<const char* const> arguments);

// The pages, controls, colours, font and window title from which each game starts.
void restore_defaults();

// For slots::exitprogram. It may be called at any point of start-up or play.
void shut_down(bool needfade, int errorout);

}  // namespace zyr
