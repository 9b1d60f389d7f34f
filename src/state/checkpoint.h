// Numbered pictures of the screen, by which two automated runs of a game are compared.
#pragma once

namespace zyr {

// Saves the shown page as "checkpoint00000.bmp" and so on, in the folder that the program was started in.
void write_checkpoint();
// The next checkpoint is numbered as the first of a run.
void reset_checkpoint_count();

}  // namespace zyr
