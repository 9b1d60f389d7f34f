#include "upgrade/upgrade.h"

#include <array>

#include "foundation/cmdline.h"
#include "foundation/debuglog.h"
#include "foundation/errors.h"
#include "foundation/file.h"
#include "foundation/globals.h"
#include "foundation/ownfiles/temporarynames.h"
#include "foundation/records.h"
#include "gamedata/binsize.h"
#include "gamedata/general.h"
#include "gamedata/wordbuffer.h"
#include "upgrade/fixsteps.h"
#include "upgrade/password.h"
#include "upgrade/progress.h"
#include "upgrade/recordcounts.h"
#include "upgrade/staging.h"
#include "upgrade/storagesteps.h"
#include "upgrade/versionsteps.h"

namespace zyr {
namespace {

void save_general_data() {
    constexpr int StoredWords = 500;
    constexpr int DefaultErrorLevel = 5;
    if (state::gen[Gen::ErrorLevel] == 0) state::gen[Gen::ErrorLevel] = DefaultErrorLevel;

    std::array<int, StoredWords> words{};
    copy_words(state::gen, words);
    xbsave(game + ".gen", words, StoredWords * BytesPerWord);
}

void stop_unless_writeable() {
    if (!may_write_in(workingdir)) fatalerror("Upgrade failure: " + workingdir + " not writeable");
}

// Without the check that the folder may be written, which a game played in place needs only once a write is due.
void upgrade_game(std::span<int> font) {
    begin_upgrade_report();
    debuginfo(full_upgrade ? "Full game data upgrade..." : "Partial game data upgrade...");
    // Not every step looks at what its writes returned, so the first that failed is caught here, with its reason.
    const FailedWriteWatch failed;

    fix_element_count();
    upgrade_format_version(font);
    upgrade_storage(font);
    upgrade_password();
    apply_fix_steps();
    if (time_rpg_upgrade) upgrade_message("Updating record counts");
    fix_all_record_counts();

    end_upgrade_report();
    save_general_data();
    if (const std::optional<FailedWrite>& first = failed.first()) {
        stop_for_unwritable(std::string(beside_temporary(first->file)), first->error);
    }
}

}  // namespace

void upgrade(std::span<int> font) {
    stop_unless_writeable();
    upgrade_game(font);
}

void upgrade_in_place(std::span<int> font) {
    upgrade_on_copy([&] { upgrade_game(font); });
}

}  // namespace zyr
