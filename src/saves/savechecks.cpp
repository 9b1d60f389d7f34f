/*
 * Brings the state that a save reader has just filled back into the ranges of the running game.
 * The checks share one pattern: is_valid() tests a number and logs it when it is out of range, and
 * the caller then writes a value that can be used. They work directly on the shared state tables,
 * so they must run after the whole save has been copied in.
 */
#include "saves/savechecks.h"

#include "foundation/debuglog.h"
#include "foundation/util.h"
#include "party/inventory.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/partytables.h"
#include "world/camera.h"
#include "world/vehicles.h"

namespace zyr {

int current_save_slot = -1;

namespace {

using state::gen;

bool is_valid(int value, int lowest, int highest, std::string_view what) {
    if (in_bound(value, lowest, highest)) return true;
    rsav_warn(fmt::format("invalid {} {}", what, value));
    return false;
}

// For a number + 1, where 0 is none.
void drop_unless_in_game(int& reference, Gen last, std::string_view what) {
    // With gen[last] at 9, a reference of 10 means number 9 and stays, while 11 means number 10
    // and becomes 0. The warning shows the number without the added one.
    if (reference != 0 && !is_valid(reference - 1, 0, gen[last], what)) reference = 0;
}

void check_view() {
    for (DirectionCode& facing : state::catd) {
        if (!is_valid(to_int(facing), 0, to_int(DirectionCode::Left), "facing")) facing = DirectionCode::Down;
    }
    const bool follows_npc = camera_mode() == CameraMode::FollowNpc;
    if (!follows_npc && camera_mode() != CameraMode::FollowHero) return;
    // Only the two follow modes use the first argument as an index, into the NPC slots or into the
    // trail. Other modes have returned by now, with their arguments untouched.
    if (is_valid(gen[Gen::CameraArg1], 0, (follows_npc ? NPCSlotCount : TrailLength) - 1, "camera target")) return;
    set_camera_mode(CameraMode::FollowHero);
    gen[Gen::CameraArg1] = 0;
}

void check_party_slot(int slot) {
    drop_unless_in_game(state::hero[slot], Gen::MaxHero, "hero id");
    for (int& item : state::eqstuf[slot]) drop_unless_in_game(item, Gen::MaxItem, "equipped item");
    for (int& entry : state::bmenu[slot]) {
        // Only negative entries other than ItemsMenuEntry stand for a spell list.
        if (entry < 0 && entry != ItemsMenuEntry &&
            !is_valid(spell_list_of_entry(entry), 0, SpellListCount - 1, "spell list")) {
            entry = 0;
        }
    }
}

void check_inventory() {
    if (!is_valid(gen[Gen::InventorySize], 0, MaxInventorySlots, "inventory size")) gen[Gen::InventorySize] = 0;
    for (InventSlot& stack : state::inventory) {
        // The id of an unused stack is not tested, so what is left in an empty slot causes no
        // warning.
        stack.used = stack.used && is_valid(stack.id, 0, gen[Gen::MaxItem], "item id");
        if (!stack.used || is_valid(stack.num, 1, MaxStackSize, "item count")) continue;
        // A count of 0 or less empties the slot, and one above the limit is cut down to
        // MaxStackSize.
        stack.used = stack.num > 0;
        stack.num = MaxStackSize;
    }
    rebuild_inventory_captions();
}

// The tile that the leader stands on, or the one that he is walking onto.
XYPair tile_being_entered() {
    // How far the leader is past the corner of his tile, in pixels. Going right or down, he is
    // still counted in the tile he leaves, so 1 is added. Going left or up, his position already
    // lies in the tile ahead.
    const XYPair rest = leader_pos() - leader_tile() * TileSize;
    const DirectionCode facing = state::catd[0];
    return leader_tile() + XYPair{rest.x > 0 && facing == DirectionCode::Right ? 1 : 0,
                                  rest.y > 0 && facing == DirectionCode::Down ? 1 : 0};
}

void check_vehicle() {
    VehicleState& vehicle = state::vstate;
    if (!is_valid(vehicle.npc, 0, NPCSlotCount - 1, "vehicle npc")) reset_vehicle(vehicle);
    if (vehicle.ahead) vehicle.ahead_target = tile_being_entered() * TileSize;
}

}  // namespace

void rsav_warn(std::string_view message) {
    debug("Save slot {}: {}", current_save_slot, message);
}

void check_loaded_game() {
    // Before check_vehicle(), which uses the leader's facing.
    check_view();
    for (int slot = 0; slot < PartySlots; ++slot) check_party_slot(slot);
    check_inventory();
    check_vehicle();
}

}  // namespace zyr
