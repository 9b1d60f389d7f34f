// Plays the sample game from its title to its ending, and notes down the keys so that the real program can repeat it.
//
// It buys and equips a weapon, sleeps at the inn, sails to the cave, wins its battles there, saves, quits, loads, beats
// the moth, and leaves from the title screen. It finds its way by looking at the running game, so the keys still fit
// after a map or a scene has changed.
#pragma once

#include <string>

#include "harness/program.h"

namespace zyr {

// The archive that the build has made.
std::string built_sample_game();

// Plays inside this process, and leaves a saved game beside `game`, where there must be none at first. Throws
// std::runtime_error, with the name of the step, if it gets stuck.
KeyRecording sample_walkthrough(const std::string& game);

}  // namespace zyr
