// Running the timers that scripts set.
#pragma once

#include "state/scriptvalues.h"

namespace zyr {

enum class TimerLevel { Map, Battle, Menu };

// One frame of every timer that runs at this level. A script that one starts runs at the next interpret().
void dotimer(TimerLevel level);

bool should_skip_this_timer(TimerLevel level, const PlotTimer& timer);

// One frame of battle. True when a timer that ends battles has expired, however long ago.
bool dotimerbattle();

}  // namespace zyr
