/*
 * Decides whether the wait of a script is over. check_wait picks the test by the command in
 * instance.cur, and a test answers with nothing while the wait goes on, or with the value that the
 * waiting command gets when it ends. A hero slot that does not exist or an unknown command ends
 * the wait with 0 after an error, so that the script is not held there.
 */
#include "scripts/scriptwaits.h"

#include <fmt/core.h>

#include <algorithm>

#include "foundation/util.h"
#include "graphics/input/keyboard.h"
#include "scripts/plotslices.h"
#include "scripts/scriptchecks.h"
#include "state/caterpillar.h"
#include "state/controls.h"
#include "state/currentmap.h"
#include "state/partytables.h"
#include "ui/slices/motion.h"
#include "world/camera.h"
#include "world/textbox.h"

namespace zyr {
namespace {

std::optional<int> over_if(bool condition) {
    return condition ? std::optional(0) : std::nullopt;
}

int end_impossible_wait(std::string_view message) {
    scripterr(message, ErrorLevel::Impossible);
    return 0;
}

bool camera_has_stopped() {
    return camera_mode() != CameraMode::Pan && camera_mode() != CameraMode::Focus;
}

// NPCs count only while they are suspended, since otherwise they might never all stand still.
bool everyone_has_stopped() {
    for (int rank = 0; rank < ActivePartySlots; ++rank) {
        if (hero_is_walking(rank)) return false;
    }
    const auto walks = [](const NPCInst& npc) { return npc.visible() && npc.walking(); };
    return !(suspended(Suspend::Npcs) && std::ranges::any_of(state::npc, walks)) && camera_has_stopped();
}

std::optional<int> wait_for_hero(int rank) {
    if (!is_active_slot(rank)) return end_impossible_wait(fmt::format("waiting for nonexistant hero {}", rank));
    return over_if(!hero_is_walking(rank));
}

bool npc_has_stopped(int ref, int map) {
    const std::optional<int> slot = getnpcref(ref);
    // A reference that no longer resolves, a change of map or an emptied slot ends the wait just
    // as standing still does. The order matters: the slot may be used only once it is known to
    // exist.
    return !slot || map != state::gam.map.id || state::npc[*slot].id == 0 || !state::npc[*slot].walking();
}

// A number that is not a control stands for any key. Then the highest scancode that is pressed is the value.
std::optional<int> wait_for_key(int control) {
    constexpr int LastControl = to_int(ControlSlot::Cancel);
    if (in_bound(control, 0, LastControl)) return over_if(pressed(static_cast<ControlSlot>(control)));

    std::optional<int> scancode;
    for (int slot = 0; slot <= LastControl; ++slot) {
        // Later finds replace earlier ones, so any pressed key outranks this. The control's own
        // scancode is the value only if the loop over the keys finds none.
        if (pressed(static_cast<ControlSlot>(slot))) scancode = to_int(state::csetup[slot]);
    }
    for (int key = 1; key < KeyCount; ++key) {
        if (key_pressed(Key{key})) scancode = key;
    }
    return scancode;
}

bool slice_has_stopped(int handle) {
    const Slice* slice = valid_plotslice(handle, ErrorLevel::Warning);
    // A handle that gives no slice ends the wait, as there is nothing left that could come to
    // rest.
    return !slice || !slice_is_moving(*slice);
}

}  // namespace

std::optional<int> check_wait(ScriptInst& instance) {
    const int subject = instance.waitarg;
    switch (static_cast<CommandId>(instance.cur.value)) {
        // Counts down in the instance itself, so each call uses up one tick: 3 ends at the third
        // call, and 1 or less at the first.
        case CommandId::Wait: return over_if(--instance.waitarg < 1);
        case CommandId::WaitForAll: return over_if(everyone_has_stopped());
        case CommandId::WaitForHero: return wait_for_hero(subject);
        case CommandId::WaitForNpc: return over_if(npc_has_stopped(subject, instance.waitarg2));
        case CommandId::WaitForKey: return wait_for_key(subject);
        case CommandId::WaitForScancode: return over_if(subject >= 0 && key_pressed(Key{subject}));
        case CommandId::WaitForCamera: return over_if(camera_has_stopped());
        // While BoxAdvance is suspended the wait ends even with the box still showing.
        case CommandId::WaitForTextBox: return over_if(!state::txt.showing || suspended(Suspend::BoxAdvance));
        case CommandId::WaitForSlice: return over_if(slice_has_stopped(subject));

        // The request was carried out in the frame in which it was made.
        case CommandId::UseDoor:
        case CommandId::UseNpc:
        case CommandId::TeleportToMap: return 0;
        case CommandId::FightFormation: return state::gam.wonbattle ? 1 : 0;

        // The frame loop is about to leave this game.
        case CommandId::GameOver:
        case CommandId::LoadMenu:
        case CommandId::ResetGame: return std::nullopt;

        default: return end_impossible_wait(fmt::format("illegal wait substate {}", instance.cur.value));
    }
}

}  // namespace zyr
