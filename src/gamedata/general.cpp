/*
 * Gives access to words of the general data that need decoding: option and suspension bits, stat
 * caps, and sizes that must be brought into range. Everything is worked out from state::gen at the
 * time of the call, so a change a script makes there takes effect at once.
 */
#include "gamedata/general.h"

#include "foundation/records.h"
#include "foundation/util.h"
#include "gamedata/wordbuffer.h"

namespace zyr {
namespace {

constexpr int InventoryColumns = 3;

// Option 17, for example, is bit 1 of MoreOptionBits.
int option_word(GameOption which) {
    return to_int(to_int(which) < BitsPerWord ? Gen::OptionBits : Gen::MoreOptionBits);
}

}  // namespace

bool option(GameOption which) {
    return readbit(state::gen, option_word(which), to_int(which) % BitsPerWord);
}

void set_option(GameOption which, bool on) {
    setbit(state::gen, option_word(which), to_int(which) % BitsPerWord, on);
}

bool suspended(Suspend activity) {
    return readbit(state::gen, to_int(Gen::SuspendBits), to_int(activity));
}

void set_suspended(Suspend activity, bool on) {
    setbit(state::gen, to_int(Gen::SuspendBits), to_int(activity), on);
}

int& stat_cap(Stat stat) {
    return state::gen[to_int(Gen::StatCaps) + to_int(stat)];
}

int element_count() {
    return bound(state::gen[Gen::NumElements], 0, MaxElements);
}

int last_inv_slot() {
    constexpr int LastSlot = MaxInventorySlots - 1;
    const int size = state::gen[Gen::InventorySize];
    if (size == 0 || size >= LastSlot) return LastSlot;
    // The size is itself a slot number, and its row is filled up: 9 and 10 both give 4 rows and so
    // slot 11, while 8 gives 3 rows and slot 8.
    const int rows = (size + InventoryColumns) / InventoryColumns;
    return large(rows, 1) * InventoryColumns - 1;
}

}  // namespace zyr
