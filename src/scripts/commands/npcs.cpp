// Commands that find, make and alter NPCs and their definitions.

#include <fmt/core.h>

#include <algorithm>

#include "foundation/util.h"
#include "gamedata/general.h"
#include "scripts/commands/library.h"
#include "scripts/scriptchecks.h"
#include "state/currentmap.h"
#include "state/lumpreloading.h"
#include "ui/slices/slice.h"
#include "world/mapgeometry.h"
#include "world/walkabout.h"

namespace zyr {
namespace {

using state::npcs;

// Carries out script commands that look up, create, remove and change NPCs on the current map and
// the definitions they are made from. Handlers turn a script's reference into a slot of
// state::npc, work on that slot, and leave an answer in state::scriptret; where the lookup fails,
// most return without touching anything. A slot's id is its definition number plus one, and 0
// marks it as free, so code that writes or compares ids must keep that offset. Changes to a
// definition in npcs are kept apart from changes to a single NPC.
NPCInst* find_npc(int reference) {
    const std::optional<int> slot = getnpcref(reference);
    return slot ? &state::npc[*slot] : nullptr;
}

// Finding.

void npcreference(Args args) {
    // Only definition numbers get past this check, so a reference to one particular NPC, if
    // outside that range, leaves the result alone.
    if (!has_index(npcs, args[0])) return;
    if (const std::optional<int> slot = getnpcref(args[0], args[1])) state::scriptret = npc_reference(*slot);
}

void npccopycount(Args args) {
    if (has_index(npcs, args[0])) {
        // Definition 3 is counted by looking for id 4, because of the offset in stored ids.
        state::scriptret = static_cast<int>(std::ranges::count(state::npc, args[0] + 1, &NPCInst::id));
    }
}

// The reference of the `copy`th visible NPC that matches, or 0; for a copy of -1, how many match.
template <typename Test>
int find_visible_npc(int copy, Test matches) {
    constexpr int CountThem = -1;
    int found = 0;
    for (int slot = 0; slot < NPCSlotCount; ++slot) {
        // The count goes up only on a match, and is compared before it does, so copy 0 is the
        // first match and copy 2 the third. A copy of -1 equals no count, so the loop runs to the
        // end and has counted them all.
        if (state::npc[slot].visible() && matches(state::npc[slot]) && found++ == copy) return npc_reference(slot);
    }
    return copy == CountThem ? found : 0;
}

void npcatspot(Args args) {
    state::scriptret = find_visible_npc(args[2], [&](const NPCInst& npc) {
        return npc.pos() / TileSize == XYPair{args[0], args[1]};
    });
}

void npcatpixel(Args args) {
    state::scriptret = find_visible_npc(args[2], [&](const NPCInst& npc) {
        // Both ends belong to the box: with a tile size of 20 and npc.x at 40, pixels 40 to 59 hit
        // and 60 misses.
        return in_bound(args[0], npc.x, npc.x + TileSize - 1) && in_bound(args[1], npc.y, npc.y + TileSize - 1);
    });
}

void getnpcid(Args args) {
    const NPCInst* npc = find_npc(args[0]);
    state::scriptret = npc ? npc->definition() : -1;
}

// Making and removing.

template <typename Test>
std::optional<int> last_slot_that(Test matches) {
    // Slots are searched from the top down, so if 3 and 7 both match, 7 is taken.
    for (int slot = NPCSlotCount - 1; slot >= 0; --slot) {
        if (matches(state::npc[slot])) return slot;
    }
    return std::nullopt;
}

// When none is free, that of an NPC whom its tags hide is taken.
std::optional<int> slot_for_new_npc(int definition, XYPair tile) {
    if (const auto free = last_slot_that([](const NPCInst& npc) { return npc.id == 0; })) return free;

    // No slot has id 0 at this point, so one that is not visible holds a hidden NPC and is not
    // merely empty.
    const auto hidden = last_slot_that([](const NPCInst& npc) { return !npc.visible(); });
    std::string outcome = "failed";
    if (hidden) {
        const NPCInst& npc = state::npc[*hidden];
        outcome =
            fmt::format("warning: had to overwrite tag-disabled NPC id {} at {},{}", npc.definition(), npc.x, npc.y);
    }
    // This is reported both when a hidden NPC gives way and when there is none to take; only the
    // outcome text differs. The position is the one asked for, before createnpc crops it.
    scripterr(fmt::format("create NPC: trying to create NPC id {} at {},{}; {}: too many NPCs exist", definition,
                          tile.x * TileSize, tile.y * TileSize, outcome),
              ErrorLevel::Bound);
    return hidden;
}

// It is shown whatever its tags say, until tags next change.
void createnpc(Args args) {
    const int definition = args[0];
    const XYPair tile{args[1], args[2]};
    if (!has_index(npcs, definition)) return;
    const std::optional<int> slot = slot_for_new_npc(definition, tile);
    if (!slot) return;

    NPCInst& npc = state::npc[*slot];
    // The position is cropped while still counted in tiles, and only then turned into pixels.
    const XYPair pixel = cropposition(tile, 1) * TileSize;
    cleannpcinst(npc);
    npc.id = definition + 1;
    npc.x = pixel.x;
    npc.y = pixel.y;
    npc.dir = script_direction(args[3]);

    // Slices still attached to the slot must be deleted before the next assignment overwrites the
    // pointer to them.
    if (npc.sl != nullptr) deleteslice(npc.sl);
    npc.sl = create_walkabout_slices(npc_layer());
    set_walkabout_sprite(npc.sl, npcs[definition].picture, npcs[definition].palette);
    set_walkabout_vis(npc.sl, true);
    forget_npc_conditions();
    state::scriptret = npc_reference(*slot);
}

void destroynpc(Args args) {
    NPCInst* npc = find_npc(args[0]);
    if (!npc) return;
    // Id 0 is what slot_for_new_npc looks for first, so the slot can be used again at once.
    npc->id = 0;
    if (npc->sl != nullptr) deleteslice(npc->sl);
}

void changenpcid(Args args) {
    NPCInst* npc = find_npc(args[0]);
    if (!npc || !has_index(npcs, args[1])) return;
    // The new id is stored before visnpc runs, so that call already works with the changed NPC.
    npc->id = args[1] + 1;
    visnpc();
}

// What one NPC keeps.

int* find_extra(Args args) {
    // Null stands for a missing NPC as well as for an index outside extra. In either case npcextra
    // leaves the result alone and setnpcextra writes nothing.
    NPCInst* npc = find_npc(args[0]);
    return npc && has_index(npc->extra, args[1]) ? &npc->extra[args[1]] : nullptr;
}

void npcextra(Args args) {
    if (const int* extra = find_extra(args)) state::scriptret = *extra;
}

void setnpcextra(Args args) {
    if (int* extra = find_extra(args)) *extra = args[2];
}

// `MeansYes` is the value of the flag for which the script's question is answered with yes.
template <bool NPCInst::*Flag, bool MeansYes>
void get_switch(Args args) {
    if (const auto slot = get_valid_npc(args[0], ErrorLevel::BadOperation)) {
        state::scriptret = state::npc[*slot].*Flag == MeansYes;
    }
}

template <bool NPCInst::*Flag, bool MeansYes>
void set_switch(Args args) {
    if (const auto slot = get_valid_npc(args[0], ErrorLevel::BadOperation)) {
        // Any nonzero argument means yes. For SetNpcObstructs, MeansYes is false, so an argument
        // of 0 makes the comparison true and sets not_obstruction.
        state::npc[*slot].*Flag = (args[1] != 0) == MeansYes;
    }
}

// Definitions. The first argument may also be the reference of an NPC, and the second is the field.

std::optional<int> valid_definition_and_field(Args args) {
    // The field is checked first, so a bad one ends the command before args[0] is looked up.
    if (!bound_arg(args[1], 0, NPCWord::Count - 1, "NPCstat: constant")) return std::nullopt;
    return get_valid_npc_id(args[0], ErrorLevel::Bound);
}

void readnpc(Args args) {
    if (const auto definition = valid_definition_and_field(args)) {
        state::scriptret = getnpcd(npcs[*definition], args[1]);
    }
}

void alternpc(Args args) {
    const int field = args[1];
    const int value = args[2];
    const auto definition = valid_definition_and_field(args);
    if (!definition) return;
    state::lump_reloading.npcd.dirty = true;
    forget_npc_conditions();

    // A picture or palette is also passed to a function of its own before setnpcd stores it; other
    // fields are only stored. A picture outside the range ends the command with the field not
    // written.
    if (field == NPCWord::Picture) {
        if (!in_bound(value, 0, state::gen[Gen::MaxWalkaboutPic])) return;
        change_npc_def_sprite(*definition, value);
    }
    if (field == NPCWord::Palette) change_npc_def_pal(*definition, value);
    setnpcd(npcs[*definition], field, value);
}

// The getter and setter of a switch must name the same flag and the same MeansYes, or a script
// would read back the opposite of what it set.
constexpr Command NpcCommands[] = {
    {CommandId::NpcReference, npcreference},
    {CommandId::NpcCopyCount, npccopycount},
    {CommandId::NpcAtSpot, npcatspot},
    {CommandId::NpcAtPixel, npcatpixel},
    {CommandId::GetNpcId, getnpcid},
    {CommandId::CreateNpc, createnpc},
    {CommandId::DestroyNpc, destroynpc},
    {CommandId::ChangeNpcId, changenpcid},
    {CommandId::NpcExtra, npcextra},
    {CommandId::SetNpcExtra, setnpcextra},
    {CommandId::NpcIgnoresWalls, get_switch<&NPCInst::ignore_walls, true>},
    {CommandId::SetNpcIgnoresWalls, set_switch<&NPCInst::ignore_walls, true>},
    {CommandId::NpcObstructs, get_switch<&NPCInst::not_obstruction, false>},
    {CommandId::SetNpcObstructs, set_switch<&NPCInst::not_obstruction, false>},
    {CommandId::NpcIsUsable, get_switch<&NPCInst::suspend_use, false>},
    {CommandId::SetNpcUsable, set_switch<&NPCInst::suspend_use, false>},
    {CommandId::NpcMoves, get_switch<&NPCInst::suspend_ai, false>},
    {CommandId::SetNpcMoves, set_switch<&NPCInst::suspend_ai, false>},
    {CommandId::ReadNpc, readnpc},
    {CommandId::AlterNpc, alternpc},
};

}  // namespace

std::span<const Command> npc_commands() {
    return NpcCommands;
}

}  // namespace zyr
