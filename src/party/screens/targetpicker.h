// The screen on which a hero is chosen to receive an attack, or to learn one.
#pragma once

#include <string>

namespace zyr {

struct TargetRequest {
    int attack = -1;  // To be used; -1 for none.
    int learn = -1;   // To be taught; -1 for none.
    std::string caption;
    int x_offset = 0;
    bool really_use_attack = true;  // Without it, the screen only shows the stat that the attack changes.
};

// Acts at most once. True when the spell was learned or the attack applied.
bool menu_attack_targ_picker(const TargetRequest& request);
// The picker reopens on the first hero, aimed at one, as at the start of the program.
void reset_target_picker();

}  // namespace zyr
