// What the script watcher and the debugger show.
#pragma once

namespace zyr {

enum class WatchPanel { Instances, Locals, Globals, Strings };

struct WatchView {
    WatchPanel panel = WatchPanel::Instances;
    int selected = 0;   // An instance slot.
    int last_top = -1;  // When another script comes to the top, the selection goes to it.
    int locals_scroll = 0;
    int globals_scroll = 0;
    int strings_scroll = 0;
};

// Both go by steps of 1 or -1, and may leave the view out of range until it is drawn.
void select_instance(WatchView& view, int direction);
void scroll_panel(WatchView& view, int direction);

// First fits the view to the scripts that are running now.
void draw_watch_panels(WatchView& view, int page);

}  // namespace zyr
