/*
 * Counts down to the fade-in and clears what was asked of the frame loop.
 */
#include "state/requests.h"

#include "graphics/input/keyboard.h"
#include "graphics/palette.h"

namespace zyr {

void fade_in_when_due() {
    // A count of 0 stays put. From 2, the first call leaves 1 and returns, and the second reaches
    // 0 and fades.
    if (state::needf <= 0 || --state::needf > 0) return;
    fadein();
    setkeys();
}

void clear_requests() {
    state::wantbox = state::wantdoor = state::wantbattle = state::wantusenpc = state::wantloadgame = 0;
    state::wantteleport = state::fatal = false;
    state::abortg = Abort::No;
    state::lastformation = -1;
}

}  // namespace zyr
