// Joins the entry point of the upgrade's tests (support/main.cpp has the entry point itself): before each test no copy
// of an upgrade is in progress, no upgrade's report is open and no game has been warned of as newer than the program,
// as when the program starts. A program that plays a whole game has the same in harness/main.cpp.

#include "support/freshstart.h"
#include "upgrade/checks.h"
#include "upgrade/progress.h"
#include "upgrade/staging.h"

namespace zyr {
namespace {

void start_upgrade_afresh() {
    reset_upgrade_staging();
    forget_upgrade_report();
    forget_future_rpg_warning();
}

const bool added = (add_fresh_start(start_upgrade_afresh), true);

}  // namespace
}  // namespace zyr
