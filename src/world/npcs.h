// How NPCs walk, and what happens when one is used.
#pragma once

#include "gamedata/npclocations.h"
#include "gamedata/npcs.h"
#include "world/mapgeometry.h"

namespace zyr {

constexpr int NoNpc = -1;

// Null for an empty slot, a hidden NPC, or one whose definition the map lacks.
const NPCType* visible_definition(const NPCInst& npc);

inline Mover npc_mover(const NPCInst& npc) {
    return {npc.pos(), {npc.xgo, npc.ygo}};
}

// The tag that hides the definition's NPCs once one of them has been used.
inline int one_time_tag(const NPCType& definition) {
    return 1000 + definition.usetag;
}

// One tick for every visible NPC.
void update_npcs();

// The steps of update_npcs(): choosing the next step of an NPC that stands, walking, and turning away when blocked.
void pick_npc_action(NPCInst& npc, const NPCType& definition);
void perform_npc_move(int slot, NPCInst& npc, const NPCType& definition);
void npchitwall(NPCInst& npc, const NPCType& definition);

// Starts a visible NPC on a step, if it stands, can be pushed that way and has room.
void push_npc(int slot, DirectionCode direction);

// The slot of the NPC in front of the leader, or NoNpc. One that is just leaving that tile is turned back.
int find_useable_npc();

enum class UseCause { Key, Touch, Script };

// Does nothing unless the slot holds a visible NPC.
void usenpc(UseCause cause, int slot);

}  // namespace zyr
