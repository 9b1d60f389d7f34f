/*
 * Runs a ride as a chain of phase flags in one shared state, which update_vehicle_state() moves on
 * frame by frame. Boarding loads the vehicle's data and starts the walk onto it. After that and a
 * possible rise, the two buttons work until a request to get off starts the fall, or the test of
 * the tile where there is no height to lose. That test either sends the party up again or leads,
 * perhaps through a walk ahead, to the cleanup that resets the state. A forced dismount skips the
 * phases.
 */
#include "world/vehicles.h"

#include <cstdint>
#include <cstdlib>

#include "foundation/debuglog.h"
#include "foundation/globals.h"
#include "foundation/util.h"
#include "gamedata/tilemaps.h"
#include "party/roster.h"
#include "scripts/runscript.h"
#include "state/caterpillar.h"
#include "state/controls.h"
#include "state/currentmap.h"
#include "state/tags.h"
#include "world/gamemenus.h"
#include "world/heroes.h"
#include "world/npcs.h"
#include "world/textbox.h"
#include "world/walkabout.h"

namespace zyr {

VehicleState state::vstate;

namespace {

using state::vstate;

int walls_at(XYPair tile) {
    return readblock(state::pass, tile.x, tile.y);
}

NPCInst& vehicle_npc() {
    return state::npc[vstate.npc];
}

// A text box, or minus a script.
void show_or_run(int action, const ScriptTrigger& trigger) {
    if (action < 0) start_script(-action, trigger);
    if (action > 0) loadsay(action);
}

// Starts a step along one axis, the short way round a wrapping map, unless one is under way.
void head_for(int target, int position, int& go, int map_length) {
    if (go != 0 || position == target) return;
    // A positive `go` leads to lower coordinates. On a wrapping map 640 long, from 600 to 20, the
    // distance of 580 is over half of 640, so the sign is turned round and the step goes up past
    // the edge. The 64-bit difference cannot overflow.
    const bool across_edge = map_wraps() && std::abs(std::int64_t{position} - target) > map_length / 2;
    go = (position > target) != across_edge ? TileSize : -TileSize;
}

// Returns whether the hero has arrived.
bool walk_hero_to(int rank, XYPair target) {
    // A hero less than one frame's movement from the target is put right on it, since a step might
    // otherwise carry him past: at speed 10 that is up to 9 pixels. The assignments below also
    // drop the rest of his step, so head_for() can start on the other axis.
    const int reach = large(state::herospeed[rank], DefaultHeroSpeed) - 1;
    Mover hero = hero_mover(rank);
    if (in_bound(hero.pos.x - target.x, -reach, reach)) hero = {{target.x, hero.pos.y}};
    if (in_bound(hero.pos.y - target.y, -reach, reach)) hero = {{hero.pos.x, target.y}};
    head_for(target.x, hero.pos.x, hero.go.x, map_size_in_pixels().x);
    head_for(target.y, hero.pos.y, hero.go.y, map_size_in_pixels().y);
    set_hero_mover(rank, hero);
    return hero.pos == target;
}

// Walks the party to the target, and ends the phase when all are there. The walk off a vehicle ends just as the walk
// onto it does, "on mount" and rising included, and games have been made to suit that.
void vehscramble(bool& phase, bool is_dismount, XYPair target) {
    bool all_arrived = true;
    // The &= calls walk_hero_to() for each hero even after one has been found still on the way, so
    // that they all move in the same frame.
    for (int rank = 0; rank < herocount(); ++rank) all_arrived &= walk_hero_to(rank, target);
    if (!all_arrived) return;

    phase = false;
    show_or_run(vstate.dat.on_mount, triggers::VehicleMount);
    state::herospeed[0] = speed_in_pixels(vstate.dat.speed);
    for (int rank = 0; rank < ActivePartySlots; ++rank) stop_hero(rank);
    if (is_dismount) vstate.trigger_cleanup = true;
    if (vstate.dat.elevation > 0) vstate.rising = true;
}

// Slow near the top, whether the party is rising or falling.
int climb_rate(int height) {
    // With an elevation of 20 this gives 4 at height 0, 2 at 16 and 1 at 19. Below the elevation
    // it never exceeds what is left to climb, and the lower bound of 1 lets a fall begin from the
    // very top.
    return bound((vstate.dat.elevation - height + 1) / 2, 1, 4);
}

void rise() {
    vstate.rising = false;
    for (int rank = 0; rank < ActivePartySlots; ++rank) {
        int& height = state::catz[trail_entry(rank)];
        if (height < vstate.dat.elevation) height += climb_rate(height);
        if (height < vstate.dat.elevation) vstate.rising = true;
    }
}

void fall() {
    vstate.falling = false;
    for (int rank = 0; rank < ActivePartySlots; ++rank) {
        int& height = state::catz[trail_entry(rank)];
        height = large(height - climb_rate(height), 0);
        if (height > 0) vstate.falling = true;
    }
    if (!vstate.falling) vstate.init_dismount = true;
}

void try_to_dismount() {
    vstate.init_dismount = false;
    XYPair tile = leader_tile();
    // Only a vehicle that also passes walls while dismounting has the tile ahead tested. One that
    // just dismounts ahead is tested on the leader's own tile, and end_riding() starts the step
    // forward.
    if (vstate.dat.dismount_ahead && vstate.dat.pass_walls_while_dismounting) {
        tile = cropposition(aheadxy(tile, state::catd[0], 1), 1);
    }
    if (!vehpass(vstate.dat.dismount_to, walls_at(tile), true)) {
        if (vstate.dat.elevation > 0) vstate.rising = true;
        return;
    }
    gather_trail_on_leader();
    vstate.ahead_target = tile * TileSize;
    (vstate.dat.dismount_ahead ? vstate.ahead : vstate.trigger_cleanup) = true;
}

// What every way of getting off has in common.
void end_riding(const ScriptTrigger& trigger) {
    show_or_run(vstate.dat.on_dismount, trigger);
    settag(vstate.dat.riding_tag, false);
    if (vstate.dat.dismount_ahead && !vstate.dat.pass_walls_while_dismounting) start_leader_step(state::catd[0]);
    state::herospeed[0] = speed_in_pixels(vstate.old_speed);
    // Not before here, because the lines above still read the vehicle's data and the old speed
    // from this state.
    reset_vehicle(vstate);
    restart_random_battle_countdown();
}

void finish_dismount() {
    // Fetched before the ride ends: the reset sets the slot number back to 0, and vehicle_npc()
    // would then give slot 0 instead.
    NPCInst& vehicle = vehicle_npc();
    end_riding(triggers::VehicleDismount);
    vehicle.xgo = vehicle.ygo = 0;
    delete_walkabout_shadow(vehicle.sl);
    gather_trail_on_leader();
}

void use_button(ControlSlot button, VehicleButton action, const ScriptTrigger& trigger) {
    if (!pressed(button) || hero_is_walking(0)) return;
    if (action == VehicleButton::MainMenu) open_main_menu();
    if (action == VehicleButton::Dismount) vehicle_graceful_dismount();
    if (to_int(action) > 0) start_script(to_int(action), trigger);
}

}  // namespace

void reset_vehicle(VehicleState& vehicle) {
    vehicle = {};
}

int speed_in_pixels(int speed) {
    return speed == 3 ? 10 : speed;
}

bool vehpass(VehicleTileRule rule, int walls, bool fallback) {
    const bool a = (walls & PassBits::VehicleA) != 0;
    const bool b = (walls & PassBits::VehicleB) != 0;
    switch (rule) {
        case VehicleTileRule::A: return a;
        case VehicleTileRule::B: return b;
        case VehicleTileRule::AAndB: return a && b;
        case VehicleTileRule::AOrB: return a || b;
        case VehicleTileRule::NotA: return !a;
        case VehicleTileRule::NotB: return !b;
        case VehicleTileRule::NeitherANorB: return !a && !b;
        case VehicleTileRule::Always: return true;
        default: return fallback;
    }
}

bool vehicle_is_animating() {
    return vstate.mounting || vstate.rising || vstate.falling || vstate.init_dismount || vstate.ahead ||
           vstate.trigger_cleanup;
}

bool party_is_aboard() {
    // Rising and falling count as aboard; the two walks and the cleanup do not.
    return vstate.active && !vstate.mounting && !vstate.ahead && !vstate.trigger_cleanup;
}

bool carries_party(int npc_slot) {
    return vstate.active && vstate.npc == npc_slot;
}

void board_vehicle(int id, int npc_slot) {
    constexpr int BoardingSpeed = 10;
    // This replaces the whole state before the tile is tested, so a refused boarding leaves the
    // vehicle's number and data here with `active` false.
    vstate = {.id = id, .dat = loadvehicle(game + ".veh", id)};
    if (!vehpass(vstate.dat.mount_from, walls_at(leader_tile()), true)) return;

    vstate.active = vstate.mounting = true;
    vstate.npc = npc_slot;
    vstate.old_speed = std::exchange(state::herospeed[0], BoardingSpeed);
    settag(vstate.dat.riding_tag, true);
    create_walkabout_shadow(vehicle_npc().sl);
}

void update_vehicle_state() {
    // The party waits until the vehicle's NPC has finished its own step. The order of these tests
    // matters: the end of a fall, the tile test and a cleanup can follow one another within one
    // frame, while the cleanup after a walk ahead waits for the next.
    if (vstate.mounting && !vehicle_npc().walking()) vehscramble(vstate.mounting, false, vehicle_npc().pos());
    if (vstate.rising) rise();
    if (vstate.falling) fall();
    if (vstate.init_dismount) try_to_dismount();
    if (vstate.trigger_cleanup) finish_dismount();
    if (vstate.ahead) vehscramble(vstate.ahead, true, vstate.ahead_target);

    if (!vstate.active || vehicle_is_animating() || state::txt.showing || suspended(Suspend::Player)) return;
    use_button(ControlSlot::Use, vstate.dat.use_button, {"vehicle button0"});
    use_button(ControlSlot::Cancel, vstate.dat.menu_button, {"vehicle button1"});
}

void vehicle_graceful_dismount() {
    stop_hero(0);
    (vstate.dat.elevation > 0 ? vstate.falling : vstate.init_dismount) = true;
}

// The party keeps its elevation and its facings, and the vehicle its shadow.
void forcedismount() {
    if (!vstate.active) return;
    end_riding(triggers::ForcedDismount);
    for (int entry = 1; entry < TrailLength; ++entry) set_trail_pos(entry, leader_pos());
}

void check_ridden_vehicle() {
    if (!vstate.active) return;
    if (const NPCType* definition = visible_definition(vehicle_npc())) {
        // NPC definitions store the vehicle's number plus 1. The data loaded at boarding is kept.
        vstate.id = definition->vehicle - 1;
        return;
    }
    debug("Vehicle NPC ref {} in save state {}", vstate.npc - 1,
          vehicle_npc().id == 0 ? "does not exist in game anymore" : "is now disabled by tags");
    vehicle_graceful_dismount();
}

}  // namespace zyr
