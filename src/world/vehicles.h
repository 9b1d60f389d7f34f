// Riding: the party walks onto an NPC that carries a vehicle, perhaps rises, travels, sinks again and gets off.
#pragma once

#include "foundation/geometry.h"
#include "gamedata/vehicles.h"

namespace zyr {

struct VehicleState {
    bool active = false;
    int id = -1;
    VehicleData dat;
    int npc = 0;        // The slot of the NPC that carries the vehicle.
    int old_speed = 0;  // The leader's, from before he boarded.

    // The phases, in their order.
    bool mounting = false;
    bool rising = false;
    bool falling = false;
    bool init_dismount = false;    // The tile is about to be tested.
    bool ahead = false;            // Walking off, to `ahead_target`.
    bool trigger_cleanup = false;  // Riding is about to end.

    XYPair ahead_target;  // In pixels. It is not saved.
};

namespace state {

extern VehicleState vstate;

}  // namespace state

void reset_vehicle(VehicleState& vehicle);

// A stored speed of 3 stands for 10.
int speed_in_pixels(int speed);

// Tests a tile's wall bits. A number that is no rule gives `fallback`, as the default rule does.
bool vehpass(VehicleTileRule rule, int walls, bool fallback);

// Whether any phase is running. The party then ignores walls and NPCs.
bool vehicle_is_animating();

// Riding, and neither on the way on nor on the way off.
bool party_is_aboard();

bool carries_party(int npc_slot);

// Starts to board, unless the vehicle cannot be boarded from the leader's tile.
void board_vehicle(int id, int npc_slot);

// One frame of riding.
void update_vehicle_state();

// Begins to get off, which the tile may yet refuse.
void vehicle_graceful_dismount();

// Ends riding at once.
void forcedismount();

// After the NPCs have been loaded anew: gets off a vehicle whose NPC is gone or hidden, and otherwise takes its number.
void check_ridden_vehicle();

}  // namespace zyr
