/*
 * Runs one tick of the party's walk. A hero's position lies in his entry of the trail, and what is
 * left of his walk in xgo and ygo, where a positive number leads left or up. update_heroes first
 * cancels the steps that something blocks, then lengthens the trail and moves the heroes, so the
 * later stages see just the walks that are left. When the leader reaches a tile boundary, NPCs
 * underfoot, doors, the battle countdown and the map's step script follow in that order.
 */
#include "world/heroes.h"

#include <algorithm>

#include "foundation/rounding.h"
#include "foundation/util.h"
#include "gamedata/tilemaps.h"
#include "party/roster.h"
#include "scripts/runscript.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/partytables.h"
#include "state/requests.h"
#include "world/camera.h"
#include "world/mapentry.h"
#include "world/npcs.h"
#include "world/vehicles.h"
#include "world/walkabout.h"

namespace zyr {
namespace {

using state::gam;
using state::vstate;

int walls_under(int rank) {
    const XYPair tile = trail_pos(trail_entry(rank)) / TileSize;
    return readblock(state::pass, tile.x, tile.y);
}

void bump_into_npcs(int rank) {
    for (int slot = 0; slot < NPCSlotCount; ++slot) {
        NPCInst& npc = state::npc[slot];
        const NPCType* definition = visible_definition(npc);
        if (definition == nullptr || definition->activation == NPCActivationType::StepOn) continue;
        // Both are judged by the tile they are heading for, so two walkers that make for the same
        // free tile collide as well. Once stop_hero has run, later NPCs in the loop are compared
        // with the tile the hero stands on.
        if (!wrapcollision(hero_mover(rank), npc_mover(npc))) continue;

        if (!npc.not_obstruction) {
            stop_hero(rank);
            push_npc(slot, state::catd[trail_entry(rank)]);
        }
        if (rank == 0 && definition->activation == NPCActivationType::Touch && wraptouch(npc.pos(), leader_pos())) {
            usenpc(UseCause::Touch, slot);
        }
    }
}

void cancel_blocked_step(int rank) {
    if (state::herospeed[rank] <= 0) stop_hero(rank);
    // Leaving here skips the NPCs too, so a hero who may ignore walls is not held up by NPCs
    // either.
    if (!want_to_check_for_walls(rank) || vehicle_is_animating()) return;
    if (!suspended(Suspend::HeroWalls)) {
        Mover hero = hero_mover(rank);
        // wrappass clears the blocked axis alone: a diagonal step against a wall goes on along the
        // other axis.
        wrappass(hero, vstate.active);
        set_hero_mover(rank, hero);
    }
    if (!suspended(Suspend::Obstruction)) bump_into_npcs(rank);
}

// The trail moves on with every tick and not with every pixel, so a faster party is strung out further.
void extend_trail() {
    std::shift_right(state::catx.begin(), state::catx.end(), 1);
    std::shift_right(state::caty.begin(), state::caty.end(), 1);
    std::shift_right(state::catd.begin(), state::catd.end(), 1);
}

// The followers do as the leader does, unless scripts are moving each of them.
int pacemaker_of(int rank) {
    return suspended(Suspend::Caterpillar) ? rank : 0;
}

void harm_hero(int rank) {
    if (const int slot = partybyrank(rank); slot >= 0) {
        int& hp = gam.hero[slot].stat.cur[Stat::Hp];
        hp = large(hp - state::gmap[GMap::HarmDamage], 0);
        if (state::gmap[GMap::HarmFlashColor] != 0) state::harmtileflash = true;
    }
    state::fatal = checkfordeath();
}

// Returns whether the leader moved.
bool walk_party() {
    PerRank<bool> moved{};
    // The leader goes first because the followers' arrival depends on his: moved[0] and his
    // remaining walk must be settled before rank 1 asks. A follower with no walk of his own is
    // moved by extend_trail, not by advance.
    for (int rank = 0; rank < ActivePartySlots; ++rank) {
        moved[rank] = hero_is_walking(rank);
        Mover hero = hero_mover(rank);
        advance(hero, large(state::herospeed[rank], 0));
        cropmovement(hero);
        set_hero_mover(rank, hero);

        const bool on_map = rank == 0 || option(GameOption::Caterpillar);
        // True on the one tick in which the walk runs out, so a harmful tile hurts on arrival and
        // not while the hero stands on it.
        const bool arrived = moved[pacemaker_of(rank)] && !hero_is_walking(pacemaker_of(rank));
        if (on_map && arrived && (walls_under(rank) & PassBits::Harm) != 0) harm_hero(rank);
    }
    return moved[0];
}

void use_npcs_underfoot() {
    for (int slot = 0; slot < NPCSlotCount; ++slot) {
        const NPCType* definition = visible_definition(state::npc[slot]);
        if (definition == nullptr || definition->activation != NPCActivationType::StepOn) continue;
        if (vstate.active && (!vstate.dat.enable_npc_activation || carries_party(slot))) continue;
        if (state::npc[slot].pos() == leader_pos()) usenpc(UseCause::Touch, slot);
    }
}

void finish_leader_step(bool moved) {
    if (!suspended(Suspend::Obstruction)) use_npcs_underfoot();
    // opendoor can enter another map, and then the step script below is that map's own, as gmap
    // has been loaded anew.
    if (moved) opendoor();
    count_down_to_random_battle();
    if (const int script = state::gmap[GMap::EachStepScript]; script > 0) {
        start_script(script, triggers::EachStep, {leader_tile().x, leader_tile().y, to_int(state::catd[0])});
    }
}

}  // namespace

Mover hero_mover(int rank) {
    return {trail_pos(trail_entry(rank)), {state::xgo[rank], state::ygo[rank]}};
}

void set_hero_mover(int rank, const Mover& mover) {
    set_trail_pos(trail_entry(rank), mover.pos);
    state::xgo[rank] = mover.go.x;
    state::ygo[rank] = mover.go.y;
}

void stop_hero(int rank) {
    state::xgo[rank] = state::ygo[rank] = 0;
}

void start_leader_step(DirectionCode direction) {
    const XYPair step = step_toward(direction);
    if (step.x != 0) state::xgo[0] = step.x;
    if (step.y != 0) state::ygo[0] = step.y;
}

void update_heroes(bool force) {
    for (int rank = 0; rank < ActivePartySlots; ++rank) cancel_blocked_step(rank);

    // Must come before walk_party, so that entry 1 receives the place where the leader was before
    // this tick's move.
    if (!suspended(Suspend::Caterpillar) && hero_is_walking(0)) extend_trail();
    for (int rank = 0; rank < ActivePartySlots; ++rank) {
        if (hero_is_walking(pacemaker_of(rank))) state::wtog[rank] = next_walk_phase(state::wtog[rank]);
    }

    const bool moved = walk_party();
    // Tested on what is left to walk, so a long walk also counts at tiles on its way: with tiles
    // of 20 pixels, 40 left and speed 5, a step finishes at 20 left and again at 0.
    const bool between_steps = state::xgo[0] % TileSize == 0 && state::ygo[0] % TileSize == 0;
    if (between_steps && (moved || force)) finish_leader_step(moved);
    setmapxy();
}

bool want_to_check_for_walls(int rank) {
    if (!starts_step(hero_mover(rank)) || gam.walk_through_walls) return false;
    return !(vstate.active && (vstate.dat.pass_walls || vehpass(vstate.dat.override_walls, walls_under(rank), false)));
}

bool checkfordeath() {
    for (int slot = 0; slot < ActivePartySlots; ++slot) {
        if (hero_alive(slot) || (slot_occupied(slot) && gam.hero[slot].stat.max[Stat::Hp] <= 0)) return false;
    }
    return true;
}

void gather_trail_on_leader() {
    for (int entry = 0; entry < TrailLength; ++entry) {
        set_trail_pos(entry, leader_pos());
        state::catd[entry] = state::catd[0];
        state::catz[entry] = 0;
    }
}

void interpolatecat() {
    for (int from = 0; from + TrailSpacing < TrailLength; from += TrailSpacing) {
        const XYPair gap = trail_pos(from + TrailSpacing) - trail_pos(from);
        for (int entry = from + 1; entry < from + TrailSpacing; ++entry) {
            // Builds on the rounded entry before it. With a TrailSpacing of 5 and heroes at 0 and
            // 12, the entries between them become 2, 4, 6 and 8.
            state::catx[entry] = round_to_int(state::catx[entry - 1] + gap.x / double{TrailSpacing});
            state::caty[entry] = round_to_int(state::caty[entry - 1] + gap.y / double{TrailSpacing});
            state::catd[entry] = state::catd[from];
        }
    }
}

int formation_set_under_leader() {
    if (vstate.active && vstate.dat.random_battles > 0) return vstate.dat.random_battles;
    return readblock(state::foemap, leader_tile().x, leader_tile().y);
}

void count_down_to_random_battle() {
    if (state::needf != 0) return;
    // The map stores the set + 1, so a 3 underfoot uses foe_freq[2], and 0 becomes -1, which is no
    // index and counts nothing.
    const int set = formation_set_under_leader() - 1;
    if (has_index(gam.foe_freq, set))
        gam.random_battle_countdown = large(gam.random_battle_countdown - gam.foe_freq[set], 0);
}

}  // namespace zyr
