#include "support/freshstart.h"

#include <vector>

#include "graphics/pacing.h"
#include "graphics/palette.h"
#include "support/testscreen.h"

namespace zyr {
namespace {

// Filled while the program starts, so it must already exist when the first library adds to it.
std::vector<void (*)()>& added_resets() {
    static std::vector<void (*)()> resets;
    return resets;
}

}  // namespace

void add_fresh_start(void (*reset)()) {
    added_resets().push_back(reset);
}

void start_afresh() {
    reset_test_screens();
    reset_pacing();
    palette16_empty_cache();
    for (void (*reset)() : added_resets()) reset();
}

}  // namespace zyr
