// Joins the entry point of the upgrade's tests (support/main.cpp has the entry point itself): before each test no copy
// of an upgrade is in progress, as when the program starts. A program that plays a whole game has the same in
// harness/main.cpp.

#include "support/freshstart.h"
#include "upgrade/staging.h"

namespace zyr {
namespace {

const bool added = (add_fresh_start(reset_upgrade_staging), true);

}  // namespace
}  // namespace zyr
