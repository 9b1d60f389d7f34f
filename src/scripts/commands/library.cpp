/*
 * Gathers the command tables of the separate subjects and registers them one after another, in the
 * order listed.
 */
#include "scripts/commands/library.h"

namespace zyr {

void register_script_commands() {
    // The list holds functions, and each is called when its turn comes. A new table must be added
    // here as well as declared, or its commands stay unregistered.
    for (const auto table :
         {wait_commands,         variable_commands,   scene_commands,      map_data_commands,     menu_commands,
          walker_commands,       npc_commands,        camera_commands,     mouse_commands,        roster_commands,
          hero_stat_commands,    spell_commands,      belonging_commands,  plot_string_commands,  save_slot_commands,
          audio_commands,        timer_commands,      key_commands,        color_commands,        formation_commands,
          zone_commands,         scripting_commands,  slice_tree_commands, slice_layout_commands, slice_motion_commands,
          sprite_slice_commands, shape_slice_commands}) {
        register_commands(table());
    }
}

}  // namespace zyr
