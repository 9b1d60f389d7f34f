// Moves the party over the map, and sets off what a finished step sets off.
#pragma once

#include "gamedata/direction.h"
#include "world/mapgeometry.h"

namespace zyr {

Mover hero_mover(int rank);
void set_hero_mover(int rank, const Mover& mover);
void stop_hero(int rank);

// Starts the leader on a step of one tile. He keeps facing as he does.
void start_leader_step(DirectionCode direction);

// One tick. With `force` the leader counts as having just stepped onto his tile, except for doors.
void update_heroes(bool force = false);

bool want_to_check_for_walls(int rank);

// Whether no active hero is left alive. One without any maximum HP cannot die.
bool checkfordeath();

// Puts every entry of the trail where the leader is, on the ground and facing as he does.
void gather_trail_on_leader();

// Fills in the trail between the heroes, after they have been placed directly.
void interpolatecat();

// The formation set + 1 that the party meets where it is, or 0 for none.
int formation_set_under_leader();

// Counts one step toward the next random battle.
void count_down_to_random_battle();

}  // namespace zyr
