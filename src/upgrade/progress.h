// Reports each step of the upgrade on screen and in the log, with its duration under "-time-upgrade".
#pragma once

#include <string_view>

namespace zyr {

void begin_upgrade_report();

// The first message of an upgrade opens the console.
void upgrade_message(std::string_view text);

void end_upgrade_report();

// No console open and no times taken, as when the program starts.
void forget_upgrade_report();

}  // namespace zyr
