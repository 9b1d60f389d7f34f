#include "state/checkpoint.h"

#include <fmt/core.h>

#include "foundation/cmdline.h"
#include "graphics/screenshot.h"

namespace zyr {

void write_checkpoint() {
    constexpr int FiveDigits = 100'000;
    static int written = 0;
    bmp_screenshot(with_orig_path(fmt::format("checkpoint{:05}", written++ % FiveDigits)));
}

}  // namespace zyr
