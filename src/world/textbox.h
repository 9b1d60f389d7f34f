// The text box in play: opening it, and the actions that follow when it is dismissed.
#pragma once

#include <optional>

#include "gamedata/direction.h"
#include "gamedata/spritepalettes.h"
#include "gamedata/textboxes.h"

namespace zyr {

struct Slice;

constexpr int NoSayer = -1;

struct TextBoxState {
    int id = -1;
    TextBox box;
    bool showing = false;
    bool fully_shown = false;
    int choice_cursor = 0;
    int remember_music = 0;  // The song that was playing before a box changed it.
    int show_lines = 0;
    int sayer = NoSayer;                   // The slot of the NPC who speaks, and who stands still meanwhile.
    std::optional<DirectionCode> old_dir;  // His facing before he turned to the leader.
    GraphicPair portrait;
    Slice* sl = nullptr;  // Scripts can free it, and then it is null although the box is showing.
};

namespace state {

extern TextBoxState txt;

}  // namespace state

// Shows the box, or whatever it names to be shown or run instead.
void loadsay(int box_id);

// Dismisses the box and carries out its actions, which may fight a battle, open a shop or lead to another box.
void advance_text_box();

// Takes the box off the screen without its actions.
void drop_text_box();

// The same, forgetting everything about it.
void cleanup_text_box();

// The ink of plain text and of every plot string.
void init_default_text_colors();

}  // namespace zyr
