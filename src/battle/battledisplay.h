// What a battle draws over its scene, all on the draw page: the heroes' meters, messages, menus and cursors.
#pragma once

#include <string_view>

#include "battle/battlestate.h"

namespace zyr {

constexpr std::string_view BattleCursorGlyph = "\x18";

// Call each once a frame: they also move the life meters and count down the times of the caption and the alert.
void battle_display(BattleState& bat);
void show_battle_alert(BattleState& bat);

// The time of the first plot timer that runs in battle and shows a string.
void show_first_battle_timer();

// One line of outlined text in the middle of the screen's width.
void print_battle_message(std::string_view text, int y, int page);

}  // namespace zyr
