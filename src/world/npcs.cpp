/*
 * Moves the NPCs tick by tick and carries out what using one of them sets off. update_npcs() lets
 * a standing NPC choose a step through pick_npc_action(), and perform_npc_move() then carries any
 * pending step forward. A step is kept in xgo and ygo as the distance left, and obstacles are
 * tested only as it begins. npchitwall() changes the facing after a failed step, and the next
 * choice starts from that facing. usenpc() shares state::txt with the text box code, and the slot
 * in txt.sayer chooses no new steps.
 */
#include "world/npcs.h"

#include "foundation/random.h"
#include "gamedata/general.h"
#include "party/inventory.h"
#include "scripts/runscript.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/tags.h"
#include "world/heroes.h"
#include "world/textbox.h"
#include "world/vehicles.h"
#include "world/walkabout.h"

namespace zyr {
namespace {

using state::txt;

int sign(int number) {
    return int{number > 0} - int{number < 0};
}

void set_walk(NPCInst& npc, XYPair go) {
    npc.xgo = go.x;
    npc.ygo = go.y;
}

void set_mover(NPCInst& npc, const Mover& mover) {
    npc.x = mover.pos.x;
    npc.y = mover.pos.y;
    set_walk(npc, mover.go);
}

void step(NPCInst& npc, DirectionCode direction) {
    npc.dir = direction;
    set_walk(npc, step_toward(direction));
}

DirectionCode random_direction() {
    return static_cast<DirectionCode>(random_below(4));
}

void wander(NPCInst& npc) {
    // This is rolled on each tick that the NPC stands, so next to the leader it sets off about a
    // fifth as often as elsewhere, which makes it easier to use.
    const int percent = wraptouch(npc.pos(), leader_pos()) ? 5 : 25;
    if (random_below(100) < percent) step(npc, random_direction());
}

// Along one axis, the short way round a wrapping map. An NPC that is level with the leader goes any way at all.
DirectionCode way_to(int leader, int npc, int map_length, DirectionCode decreasing) {
    if (leader == npc) return random_direction();
    // Past half the map's length the way over the edge is shorter, so the direction flips. With a
    // length of 1000, the leader at 50 and the NPC at 900, 50 + 500 < 900 holds, and the NPC goes
    // the increasing way although the leader's coordinate is smaller.
    const bool across_edge = map_wraps() && (leader - map_length / 2 > npc || leader + map_length / 2 < npc);
    return (leader < npc) != across_edge ? decreasing : turned(decreasing, 2);
}

DirectionCode way_to_leader(const NPCInst& npc) {
    const XYPair map = map_size_in_pixels();
    // A coin toss picks the axis for each step, so the path to a leader who is off both axes is an
    // irregular staircase.
    if (random_below(100) < 50) return way_to(leader_pos().y, npc.y, map.y, DirectionCode::Up);
    return way_to(leader_pos().x, npc.x, map.x, DirectionCode::Left);
}

bool another_npc_in_the_way(const NPCInst& npc) {
    const Mover mover = npc_mover(npc);
    for (const NPCInst& other : state::npc) {
        // Movers are compared rather than bare positions, so the steps under way count too. The
        // NPC's own not_obstruction is not looked at here; step_is_blocked() tests it beforehand
        // through heeds_obstruction().
        if (other.visible() && !other.not_obstruction && &other != &npc && wrapcollision(mover, npc_mover(other)))
            return true;
    }
    return false;
}

bool heeds_obstruction(const NPCInst& npc) {
    return !suspended(Suspend::Obstruction) && !npc.not_obstruction;
}

bool step_is_blocked(const NPCInst& npc, const NPCType& definition) {
    // Walls and the default zone go together: an NPC that ignores walls ignores its zone as well.
    if (!suspended(Suspend::NpcWalls) && !npc.ignore_walls) {
        Mover mover = npc_mover(npc);
        if (wrappass(mover, false)) return true;
        if (definition.defaultzone > 0 && wrapzonetest(definition.defaultzone, mover)) return true;
    }
    return heeds_obstruction(npc) && another_npc_in_the_way(npc);
}

bool leader_in_the_way(const NPCInst& npc, const NPCType& definition) {
    return heeds_obstruction(npc) && definition.activation != NPCActivationType::StepOn &&
           wrapcollision(npc_mover(npc), hero_mover(0));
}

void walk(NPCInst& npc, const NPCType& definition) {
    // Obstacles matter only here. Once a step has begun, it is not stopped by a wall or by
    // somebody who gets in the way later.
    if (starts_step(npc_mover(npc))) {
        if (step_is_blocked(npc, definition)) {
            set_walk(npc, {});
            npchitwall(npc, definition);
            return;
        }
        if (leader_in_the_way(npc, definition)) {
            constexpr int LastWalkPhase = 3;  // So it waits a few ticks before it turns away.
            set_walk(npc, {});
            // Dropping the step makes the NPC choose again on the next tick, and
            // perform_npc_move() advances the frame at each attempt, so the walk phase serves as
            // the timer.
            if (npc.frame == LastWalkPhase) npchitwall(npc, definition);
        }
    }
    Mover mover = npc_mover(npc);
    if (definition.speed > 0) {
        advance(mover, definition.speed);
    } else {
        // Without speed the distance left would never shrink and the NPC would count as walking
        // for good, so the step is dropped.
        mover.go = {};
    }
    // The mover is cropped before it is stored, so the NPC receives the position as corrected at
    // the map's edge.
    const bool at_edge = cropmovement(mover);
    set_mover(npc, mover);
    if (at_edge) npchitwall(npc, definition);
}

void follow_leader(NPCInst& vehicle) {
    vehicle.x = leader_pos().x;
    vehicle.y = leader_pos().y;
    vehicle.dir = state::catd[0];
    vehicle.frame = state::wtog[0];
}

bool can_be_pushed(NPCPushType type, DirectionCode direction) {
    using enum DirectionCode;
    switch (type) {
        case NPCPushType::Any: return true;
        case NPCPushType::Vertical: return direction == Up || direction == Down;
        case NPCPushType::Horizontal: return direction == Left || direction == Right;
        case NPCPushType::Up: return direction == Up;
        case NPCPushType::Right: return direction == Right;
        case NPCPushType::Down: return direction == Down;
        case NPCPushType::Left: return direction == Left;
        default: return false;
    }
}

// Whether the NPC is on the point or on its way there, which it is made to be if it has only just left.
bool catch_at(NPCInst& npc, XYPair point) {
    if (npc.pos() == point) return true;
    // In the middle of a step exactly one axis is off the tile grid. An NPC that is off both or
    // neither is not caught.
    const bool mid_step = (npc.x % TileSize != 0) != (npc.y % TileSize != 0);
    if (!mid_step) return false;

    const XYPair go = npc_mover(npc).go;
    const XYPair whole_step = XYPair{sign(go.x), sign(go.y)} * TileSize;
    // The distance left is subtracted because it is signed against the movement: an NPC walking
    // right has a negative go.x.
    const XYPair destination = cropposition(npc.pos() - go, TileSize);
    if (destination == point) return true;
    if (cropposition(destination + whole_step, TileSize) != point) return false;
    // Turns the step round without a jump. With 20-pixel tiles, an NPC that left x = 100 for 120
    // and stands at 105 has go.x = -15; taking away the whole step of -20 gives 5, and 105 - 5
    // leads back to 100.
    set_walk(npc, go - whole_step);
    return true;
}

void face_leader(NPCInst& npc) {
    // The old facing is saved first, so that turn_speaker_back() can restore it when the box
    // closes.
    txt.old_dir = npc.dir;
    npc.dir = turned(state::catd[0], 2);
}

}  // namespace

const NPCType* visible_definition(const NPCInst& npc) {
    return npc.visible() && has_index(state::npcs, npc.definition()) ? &state::npcs[npc.definition()] : nullptr;
}

void update_npcs() {
    for (int slot = 0; slot < NPCSlotCount; ++slot) {
        NPCInst& npc = state::npc[slot];
        const NPCType* definition = visible_definition(npc);
        if (definition == nullptr) continue;

        if (carries_party(slot)) {
            if (party_is_aboard()) follow_leader(npc);
        } else if (!npc.walking() && slot != txt.sayer && !suspended(Suspend::Npcs) && !npc.suspend_ai) {
            pick_npc_action(npc, *definition);
        }
        // Tested apart from the choice above, so a step chosen on this tick starts at once, and
        // one already under way is finished even by a speaker or a suspended NPC.
        if (npc.walking()) perform_npc_move(slot, npc, *definition);
    }
}

void pick_npc_action(NPCInst& npc, const NPCType& definition) {
    using enum NPCMoveType;
    // An NPC without speed could not carry out a step. Walking in place needs none, as it changes
    // only the frame.
    if (definition.speed < 1 && definition.movetype != WalkInPlace) return;
    switch (definition.movetype) {
        case Wander: wander(npc); break;
        case Pace:
        case TurnRight:
        case TurnLeft:
        // These four types all walk straight ahead and differ only in how npchitwall() turns them.
        case TurnRandomly: step(npc, npc.dir); break;
        case Chase: step(npc, way_to_leader(npc)); break;
        case Avoid: step(npc, turned(way_to_leader(npc), 2)); break;
        case WalkInPlace: npc.frame = next_walk_phase(npc.frame); break;
        default: break;
    }
}

void perform_npc_move(int slot, NPCInst& npc, const NPCType& definition) {
    npc.frame = next_walk_phase(npc.frame);
    walk(npc, definition);
    // Tested after the walk, so the new position counts. A touch is ignored while a box is
    // showing, which would otherwise be replaced.
    if (definition.activation == NPCActivationType::Touch && !txt.showing && wraptouch(npc.pos(), leader_pos())) {
        usenpc(UseCause::Touch, slot);
    }
}

void npchitwall(NPCInst& npc, const NPCType& definition) {
    if (npc.suspend_ai) return;
    switch (definition.movetype) {
        case NPCMoveType::Pace: npc.dir = turned(npc.dir, 2); break;
        case NPCMoveType::TurnRight: npc.dir = turned(npc.dir, 1); break;
        case NPCMoveType::TurnLeft: npc.dir = turned(npc.dir, -1); break;
        case NPCMoveType::TurnRandomly: npc.dir = random_direction(); break;
        // The other types keep their facing, since those that walk pick a direction anew for each
        // step.
        default: break;
    }
}

// The slot must hold a visible NPC, because its definition is used without a null test. The facing
// stays as it is, so an NPC can be pushed backwards or sideways. Walls are left to walk(), which
// tests them when the step starts.
void push_npc(int slot, DirectionCode direction) {
    NPCInst& npc = state::npc[slot];
    if (npc.walking() || !can_be_pushed(visible_definition(npc)->pushtype, direction)) return;
    set_walk(npc, step_toward(direction));
    // The step has to be set before this test, which reads it from the NPC, and is taken back if
    // another NPC is in the way.
    if (!option(GameOption::PushedNpcsIgnoreNpcs) && another_npc_in_the_way(npc)) set_walk(npc, {});
}

int find_useable_npc() {
    const XYPair point = wrapaheadxy(leader_pos(), state::catd[0], TileSize, TileSize);
    for (int slot = 0; slot < NPCSlotCount; ++slot) {
        NPCInst& npc = state::npc[slot];
        const NPCType* definition = visible_definition(npc);
        if (definition == nullptr || definition->activation == NPCActivationType::StepOn) continue;
        // catch_at() comes last because it can turn the NPC round, which must not happen to one
        // that cannot be used. Where several qualify, the lowest slot wins.
        if (!carries_party(slot) && !npc.suspend_use && catch_at(npc, point)) return slot;
    }
    return NoNpc;
}

void usenpc(UseCause cause, int slot) {
    if (!has_index(state::npc, slot) || visible_definition(state::npc[slot]) == nullptr) return;
    NPCInst& npc = state::npc[slot];
    const NPCType& definition = *visible_definition(npc);
    // A script may use an NPC even while its use is suspended.
    if (npc.suspend_use && cause != UseCause::Script) return;

    if (definition.item != 0) {
        getitem(definition.item, 1);
        evalitemtags();
    }
    // Cleared so that the facing saved for an earlier speaker is not given to this one. It stays
    // empty if the NPC does not turn.
    txt.old_dir.reset();
    if (cause != UseCause::Script && definition.facetype != NPCFaceType::DoNotTurn) face_leader(npc);
    if (definition.usetag > 0) settag(one_time_tag(definition), true);
    // The slot is passed as a negative number that is never 0: slot 0 becomes -1 and slot 4
    // becomes -5.
    if (definition.script > 0) start_script(definition.script, triggers::Npc, {definition.scriptarg, -(slot + 1)});
    if (definition.vehicle != 0) board_vehicle(definition.vehicle - 1, slot);
    if (definition.textbox > 0) {
        // Set before loadsay(), which clears it again when a script runs instead of a box. The
        // other way round, the NPC would be left standing as a speaker.
        txt.sayer = slot;
        loadsay(definition.textbox);
    }
    tag_updates();
}

}  // namespace zyr
