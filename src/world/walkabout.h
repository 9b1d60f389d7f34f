// The slices that show the heroes and the NPCs: for each a container of one tile, with the sprite standing in it.
// They only mirror the trail and the NPC slots, from which they are brought up to date before each frame is drawn.
#pragma once

#include <optional>

#include "foundation/geometry.h"
#include "gamedata/direction.h"

namespace zyr {

struct Slice;

// A walk counter runs from 0 to 3, and shows each of a direction's two frames for two of them.
int next_walk_phase(int counter);
int walkabout_frame(DirectionCode facing, int counter);

// The slices that hold the walkers under the map's present layering.
Slice* hero_layer();
Slice* npc_layer();

Slice* create_walkabout_slices(Slice* parent);

// A missing slice is logged. What is left out of the picture and the palette stays as it is.
void set_walkabout_sprite(Slice* container, std::optional<int> picture, std::optional<int> palette);
void set_walkabout_frame(Slice* container, int frame);
void set_walkabout_vis(Slice* container, bool visible);
void update_walkabout_pos(Slice* container, XYPair position, int elevation);

void create_walkabout_shadow(Slice* container);
void delete_walkabout_shadow(Slice* container);

void update_walkabout_slices();

bool should_hide_hero_caterpillar();
bool should_show_normal_caterpillar();

// Shows and hides the NPCs by their tags. Only those that are shown have a walkabout.
void visnpc();

// After a change of tags: the same, but it looks only at the NPCs whose conditions test a tag that has changed since.
// Call forget_npc_conditions() after changing a slot or a definition by other means than loading the map's, so that
// the next change of tags looks at every NPC again.
void npcs_follow_tags();
void forget_npc_conditions();

// Goes up with each NPC that a look at the tags shows or hides, or that a look at every NPC checks, so that a change of
// tags can tell whether it has done work.
int npcs_changed_by_tags();

// As the program starts: nothing known of the NPCs' conditions, and the count above at 0.
void reset_npc_tag_following();

// Loads the walkabout sprites of the active party.
void vishero();

// These change the visible NPCs of a definition, but not the definition.
void change_npc_def_sprite(int definition, int picture);
void change_npc_def_pal(int definition, int palette);

// For slots::slice_deleted: lets go of a walkabout that was deleted with the slice around it.
void forget_walkabout(const Slice& slice);

}  // namespace zyr
