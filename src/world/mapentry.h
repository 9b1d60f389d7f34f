// Entering a map, going through doors, and picking the formation of a random battle.
#pragma once

namespace zyr {

enum class Arrival {
    Walking,  // A new game, a door or a teleport.
    AfterBattle,
    AfterLoad,
};

// Saves the state of the map that is being left, then loads and starts map state::gam.map.id.
// After a battle the NPCs stay as they are, but everything else is loaded again, so a script's changes to it are lost
// unless the map remembers its state. Games rely on both.
void prepare_map(Arrival arrival = Arrival::Walking);

// Goes through door `dforce` - 1, or for 0 through the door under the leader, if there is such a door.
void opendoor(int dforce = 0);

// As a text box or a script uses a door. One that leads nowhere counts as a step on the spot.
void use_door_now(int door_id);

// Follows the door's first link whose tags hold.
void thrudoor(int door_id);

// Fights a battle, notes its result and comes back to the map. The caller sees to the fade-in and the countdown.
void fight_and_return(int formation);

// `set` counts from 0. NoFormation for an empty set.
int random_formation(int set);
// The cursor that goes round the sets starts again as at the start of the program.
void reset_random_formation_cursor();

}  // namespace zyr
