// What scripts, text boxes and screens ask of the frame loop. Large actions never happen in the middle of a script:
// they are noted here, and carried out once the frame's scripts have run.
#pragma once

namespace zyr {

enum class Abort { No, Quit, QuitFromLoadMenu };

namespace state {

// 0 is no request. A later request of the same kind replaces an earlier one.
inline int wantbox = 0;
inline int wantdoor = 0;    // Door + 1.
inline int wantbattle = 0;  // Formation + 1.
inline bool wantteleport = false;
inline int wantusenpc = 0;    // NPC slot + 1.
inline int wantloadgame = 0;  // Save slot + 1.

inline bool fatal = false;  // The party has died.
inline Abort abortg = Abort::No;
inline bool resetg = false;  // Start a new game, without the title screen.

// Counts down the frames shown; the screen fades in after the one at which it is 1.
inline int needf = 0;

inline int lastsaveslot = 0;    // Slot + 1 as last picked; 0 for none.
inline int lastformation = -1;  // Of the last battle.

}  // namespace state

// Call after showing a frame: counts down state::needf, and fades in when it runs out.
void fade_in_when_due();

// Forgets the requests, the party's death, a quit and the last battle's formation, as a new game begins. Whether to
// start a new game at once, the fade and the last save slot are kept.
void clear_requests();

}  // namespace zyr
