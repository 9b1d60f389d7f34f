// Using attacks and items on the party outside battle. Attacks and items are named by their plain numbers.
#pragma once

#include <string_view>

namespace zyr {

// In place of an attacker's party slot: the attack is made with the active party's mean stats.
constexpr int WholeParty = -1;

// Whether the attack may be aimed at the party slot. Attack -1 stands for anything that is meant for the living.
bool chkoobtarg(int target, int attack);

// Steps `target` to the next valid active slot, or to -1 and false. With `recheck` it stays if it is valid itself.
bool getoobtarg(int direction, int& target, int attack, bool recheck = false);

// One hit on one hero. `spread` is the number of heroes that the attack is spread over, or 0.
void oobcure(int attacker, int target, int attack, int spread);

// Uses the attack on party slot `target`, or with a `spread` on every valid active slot. True when it was applied to
// anyone, and then `target` moves on if it is no longer valid.
bool outside_battle_cure(int attack, int& target, int attacker, int spread);

// Notes whether the party has died, and brings the tags up to date.
void field_use_updates();

struct ItemUse {
    bool used = false;
    int trigger_box = 0;    // The text box that the item asks for, which the caller shows; 0 for none.
    bool consumed = false;  // It was the last of its stack.
};

// Asks for a target if the item needs one. The inventory is not touched. The caption is by default the item's name.
ItemUse use_item_by_id(int item, std::string_view caption = "");

// The same, and an item that is consumed by use is taken from the slot.
ItemUse use_item_in_slot(int inventory_slot);

}  // namespace zyr
