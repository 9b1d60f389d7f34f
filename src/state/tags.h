// Setting tags, the tags that follow the party and its items by themselves, and what must follow any change of tags.
#pragma once

#include <optional>
#include <span>

namespace zyr {

// Turns tag |tag| on or off. Tags 0 and 1 are constants, and stay as they are.
void settag(int tag, bool on);

// As game data does it: n turns tag n on, and -n turns it off.
void settag(int signed_tag);

// Call after tags have changed, so that NPCs and menu items follow.
void tag_updates();

// The tags that settag() has turned on or off since the changes were last forgotten. Nothing when more have changed
// than are listed, and any may have. A tag that is stored by other means is not listed.
std::optional<std::span<const int>> tag_changes();
// Forgets them, once they have been followed, and as a new run begins with none.
void forget_tag_changes();

// Call after the party, its hit points or its equipment have changed. It includes tag_updates().
void party_change_updates();

// Recompute the automatic tags. One that several heroes or items share is on when any of them qualifies.
void evalherotags();
void evalitemtags();

// Reads which tags each hero and item of the game has, forgetting those read before.
void load_special_tag_caches();
// Forgets them, as a new run begins with none read.
void forget_special_tag_caches();

namespace slots {

extern void (*visnpc)();  // Shows and hides the NPCs whose conditions test a tag that has changed.
extern void (*vishero)();
extern void (*check_menu_tags)();

}  // namespace slots
}  // namespace zyr
