// The library of script commands. Each file of this folder holds the commands of one subject, and a table of them.
#pragma once

#include <span>

#include "scripts/commandtable.h"

namespace zyr {

// Hands every table to the interpreter. A file ends in `std::span<const Command> money_commands()`, declared below.
void register_script_commands();

// The tables of the commands that act on the game.
std::span<const Command> wait_commands();
std::span<const Command> variable_commands();
std::span<const Command> scene_commands();
std::span<const Command> map_data_commands();
std::span<const Command> menu_commands();
std::span<const Command> walker_commands();
std::span<const Command> npc_commands();
std::span<const Command> camera_commands();
std::span<const Command> mouse_commands();
std::span<const Command> roster_commands();
std::span<const Command> hero_stat_commands();
std::span<const Command> spell_commands();
std::span<const Command> belonging_commands();
std::span<const Command> plot_string_commands();
std::span<const Command> save_slot_commands();
std::span<const Command> audio_commands();
std::span<const Command> timer_commands();
std::span<const Command> key_commands();
std::span<const Command> color_commands();
std::span<const Command> formation_commands();
std::span<const Command> zone_commands();
std::span<const Command> scripting_commands();

// The tables of the commands that act on slices.
std::span<const Command> slice_tree_commands();
std::span<const Command> slice_layout_commands();
std::span<const Command> slice_motion_commands();
std::span<const Command> sprite_slice_commands();
std::span<const Command> shape_slice_commands();

}  // namespace zyr
