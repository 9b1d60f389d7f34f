#include "scripts/commands/library.h"

namespace zyr {
namespace {

void register_game_commands() {
    register_commands(plot_string_commands());
    register_commands(save_slot_commands());
    register_commands(audio_commands());
    register_commands(timer_commands());
    register_commands(key_commands());
    register_commands(color_commands());
    register_commands(formation_commands());
    register_commands(party_slot_commands());
    register_commands(zone_commands());
    register_commands(scripting_commands());
}

void register_slice_commands() {
    register_commands(slice_tree_commands());
    register_commands(slice_layout_commands());
    register_commands(slice_motion_commands());
    register_commands(sprite_slice_commands());
    register_commands(shape_slice_commands());
}

}  // namespace

void register_script_commands() {
    register_game_commands();
    register_slice_commands();
}

}  // namespace zyr
