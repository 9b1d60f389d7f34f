// For game authors: an overlay that shows the running scripts, and a debugger that steps through them.
#pragma once

namespace zyr {

enum class WatchMode {
    Off,
    Overlay,
    Stopped,  // The debugger stays open.
    Running,  // The game advances one frame for each key.
};

// Assign `{}` to switch it all off.
struct ScriptWatch {
    WatchMode mode = WatchMode::Off;
    bool break_at_statements = false;  // And at the ends of scripts.
    bool break_at_loop_tests = false;

    bool on() const { return mode != WatchMode::Off; }
    bool debugging() const { return mode > WatchMode::Overlay; }
    bool stepping() const { return break_at_statements || break_at_loop_tests; }
};

namespace state {

inline ScriptWatch scrwatch;

}  // namespace state

// From off to the overlay, from there to the debugger, and off again.
void cycle_script_watcher();

enum class BreakSpot { Statement, ScriptEnd, Frame, LoopTest };

// Opens the debugger, unless the step that it is making leads past this spot. True if it opened.
// The frame loop calls it once a frame while state::scrwatch is debugging().
bool breakpoint(BreakSpot spot);

// Runs the debugger until it is told to let the game go on.
void scriptwatcher();

// Draws the same panels over a frame of the game, if state::scrwatch is on().
void draw_script_watcher(int page);

// Switches it off and forgets its step, its view and the frame under it, as at the start of the program.
void reset_script_watcher();

}  // namespace zyr
