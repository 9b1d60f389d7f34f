// An author's aids in map mode: an editor of raw words, and the overlays that show tags and NPC numbers.
#pragma once

#include <span>
#include <string_view>

namespace zyr {

// A screen on which any element of the array, and any bit of it, can be changed.
void patcharray(std::span<int> array, std::string_view name);

// Both draw on the draw page. The first also reads its own keys.
void tagdisplay();
void npc_debug_display();

// Puts the tag overlay's cursor back on the first tag, as at the start of the program.
void reset_tag_display();

}  // namespace zyr
