#include "state/checkpoint.h"

#include <fmt/core.h>

#include <cerrno>

#include "foundation/cmdline.h"
#include "foundation/debuglog.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/workingfolder.h"
#include "foundation/paths.h"
#include "graphics/screenshot.h"

namespace zyr {
namespace {

int written = 0;  // Each search for a free number begins after the last one that this run took.

}  // namespace

// Taken in the working folder, and then given the next number under which nothing stands, so that it never replaces
// a file. A picture that could not be written is not there to keep, and the export has said so.
void write_checkpoint() {
    constexpr int FiveDigits = 100'000;
    const std::string stem = tmpdir + "checkpoint";
    const OwnName taken(stem + ".bmp");
    bmp_screenshot(stem);
    if (!is_taken(taken)) return;
    // Kept where the player was started, unless other users control what stands there.
    const std::string folder = unshared_folder_or_private(orig_dir);
    for (int attempt = 0; !folder.empty() && attempt < FiveDigits; ++attempt) {
        const OwnName checkpoint(join_path(folder, fmt::format("checkpoint{:05}.bmp", written++ % FiveDigits)));
        if (rename_to_new(taken, checkpoint)) return;
        if (errno != EEXIST) break;
    }
    debug("Could not keep a checkpoint: {}", get_sys_err_string());
    remove_own_file(taken);
}

void reset_checkpoint_count() {
    written = 0;
}

}  // namespace zyr
