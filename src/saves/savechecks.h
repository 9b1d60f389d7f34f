// Warnings about a saved game, and the check that keeps what was loaded within what the game has.
#pragma once

#include <string_view>
#include <utility>

namespace zyr {

extern int current_save_slot;  // -1 between operations.

// Names the slot in warnings until the end of the scope.
class SlotInUse {
public:
    explicit SlotInUse(int slot) : outer_(std::exchange(current_save_slot, slot)) {}
    SlotInUse(const SlotInUse&) = delete;
    ~SlotInUse() { current_save_slot = outer_; }

private:
    int outer_;
};

void rsav_warn(std::string_view message);

// Follows either reader. Drops or corrects, with a warning, every value that would be used as an index it cannot be.
void check_loaded_game();

}  // namespace zyr
