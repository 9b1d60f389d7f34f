// Commands that save and load games, and keep global variables in the slots. Scripts count the slots from 1.

#include <utility>

#include "foundation/util.h"
#include "graphics/palette.h"
#include "saves/picksave.h"
#include "saves/savegame.h"
#include "scripts/commands/library.h"
#include "scripts/scriptchecks.h"
#include "state/requests.h"
#include "state/scriptvalues.h"

namespace zyr {
namespace {

// As the first global it means all of them, and as the last it means that the first is only to be read.
constexpr int NoGlobal = -1;

bool is_global_range(int first, int last) {
    // Since last must lie between first and the final global, first needs no upper check of its
    // own. A last of -1 fails, being below any first that is allowed.
    return first >= 0 && in_bound(last, first, GlobalCount - 1);
}

void saveslotused(Args args) {
    if (is_script_save_slot(args[0])) state::scriptret = save_slot_used(args[0] - 1);
}

// Reads one saved global without changing the live one. The load can only write into
// state::global, so the live value is kept aside and put back: with 7 live and 42 saved, the
// global is 42 for a moment, then 42 is returned and 7 is restored.
int peek_saved_global(int slot, int id) {
    const int live_value = state::global[id];
    loadglobalvars(slot, id, id);
    return std::exchange(state::global[id], live_value);
}

void importglobals(Args args) {
    if (!is_script_save_slot(args[0])) return;
    const int slot = args[0] - 1;
    const int first = args[1];
    const int last = args[2];
    // This test comes first, so the last global is ignored when all of them are asked for. Of the
    // three branches, only the single read sets a result and leaves the live globals as they were.
    if (first == NoGlobal) {
        loadglobalvars(slot, 0, GlobalCount - 1);
    } else if (last == NoGlobal && has_index(state::global, first)) {
        state::scriptret = peek_saved_global(slot, first);
    } else if (is_global_range(first, last)) {
        loadglobalvars(slot, first, last);
    }
}

void exportglobals(Args args) {
    // The special meanings of -1 don't hold here, as the range check refuses negative numbers.
    if (is_script_save_slot(args[0]) && is_global_range(args[1], args[2])) {
        saveglobalvars(args[0] - 1, args[1], args[2]);
    }
}

void deletesave(Args args) {
    if (is_script_save_slot(args[0])) erase_save_slot(args[0] - 1);
}

void saveinslot(Args args) {
    if (is_script_save_slot(args[0])) savegame_or_warn(args[0] - 1);
}

void loadfromslot(Args args) {
    if (!is_script_save_slot(args[0]) || !save_slot_loadable(args[0] - 1)) return;
    // The request keeps the script's count from 1, as loadmenu's does with slot + 1. A slot that
    // can't be loaded has already returned, without a request or a wait.
    state::wantloadgame = args[0];
    script_wait();
}

void lastsaveslot(Args) {
    state::scriptret = state::lastsaveslot;
}

void pick_slot_to_save(bool really_save) {
    const int slot = picksave(PickMode::Save);
    if (slot >= 0 && really_save) savegame_or_warn(slot);
    // Tells which slot was picked, not whether it was written. A pick of -1 gives 0.
    state::scriptret = slot + 1;
}

void savemenu(Args args) {
    pick_slot_to_save(args[0] != 0);
}

void save_menu_and_save(Args) {
    pick_slot_to_save(true);
}

void loadmenu(Args args) {
    const int slot = picksave(PickMode::Load);
    // Set before the early return, so a script that passes 0 still learns the choice and can act
    // on it itself.
    state::scriptret = slot + 1;
    if (args[0] == 0 || slot == PickedNewGame) return;
    script_wait();
    if (slot == PickedExit) {
        state::abortg = Abort::QuitFromLoadMenu;
        fadeout(0, 0, 0);
    } else {
        state::wantloadgame = slot + 1;
    }
}

constexpr Command SaveSlotCommands[] = {
    {CommandId::SaveSlotUsed, saveslotused},
    {CommandId::ImportGlobals, importglobals},
    {CommandId::ExportGlobals, exportglobals},
    {CommandId::DeleteSave, deletesave},
    {CommandId::SaveInSlot, saveinslot},
    {CommandId::LoadFromSlot, loadfromslot},
    {CommandId::LastSaveSlot, lastsaveslot},
    {CommandId::SaveMenu, savemenu},
    {CommandId::SaveMenuAndSave, save_menu_and_save},
    {CommandId::LoadMenu, loadmenu},
};

}  // namespace

std::span<const Command> save_slot_commands() {
    return SaveSlotCommands;
}

}  // namespace zyr
