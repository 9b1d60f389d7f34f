#include "upgrade/progress.h"

#include "foundation/cmdline.h"
#include "foundation/debuglog.h"
#include "graphics/clock.h"
#include "graphics/pages.h"
#include "upgrade/console.h"

namespace zyr {
namespace {

bool upgrademessages = false;      // The console is open.
double upgrade_start_time = 0;     // In seconds, as are the next two.
double last_upgrade_time = 0;      // When the last message was finished; 0 before the first.
double upgrade_overhead_time = 0;  // Spent on the messages themselves.

void open_console() {
    constexpr int BelowLoadingBanner = 20;
    upgrademessages = true;
    reset_console(BelowLoadingBanner, vpages[vpage]->h - BelowLoadingBanner, BackgroundColor);
    show_message("Auto-Updating obsolete RPG file");
}

}  // namespace

void begin_upgrade_report() {
    upgrademessages = false;
    upgrade_start_time = timer();
    last_upgrade_time = upgrade_overhead_time = 0;
}

void upgrade_message(std::string_view text) {
    if (!upgrademessages) open_console();

    const double begun = timer();
    if (time_rpg_upgrade && last_upgrade_time != 0)
        debuginfo("...done in {:.1f}ms", (begun - last_upgrade_time) * 1000);
    debuginfo("rpgfix:{}", text);
    show_message(text);

    last_upgrade_time = timer();
    upgrade_overhead_time += last_upgrade_time - begun;
}

void end_upgrade_report() {
    if (!time_rpg_upgrade) return;
    upgrade_message("Upgrades complete.");
    debuginfo("Total upgrade time = {:.3f}s, time wasted on messages = {:.3f}s", timer() - upgrade_start_time,
              upgrade_overhead_time);
}

void forget_upgrade_report() {
    upgrademessages = false;
    upgrade_start_time = last_upgrade_time = upgrade_overhead_time = 0;
}

}  // namespace zyr
