// Time as the game sees it, and the play time that saved games show.
#pragma once

#include <string>

namespace zyr {

// Seconds from some fixed moment. A run that must repeat exactly (recorded, replayed or under automated test) counts
// the length of its frames instead of looking at the clock.
double game_seconds();
// Forgets the readings of the game before, so that a new game's play time starts from its first frame.
void restart_play_clock();
// Forgets every reading, as at the start of the program, before the clock has been read at all.
void reset_play_clock();

// Call once a frame. Counts at most one second of play time, and writes the checkpoints that "-autosnap" asks for.
void playtimer();

// For example "1 day 2 hours ": each part that is above zero, followed by a blank.
std::string playtime(int days, int hours, int minutes);

}  // namespace zyr
