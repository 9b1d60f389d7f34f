// What scripts keep that the rest of the game can see: global variables, plot strings and plot timers.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace zyr {

constexpr int GlobalCount = 4096;
constexpr int PlotStringCount = 32;
constexpr int LongestPlotString = 1024 * 1024;  // In bytes: a thousand screens of text.
constexpr int DefaultTimerCount = 16;

struct PlotString {
    // Bits above these are free for scripts.
    static constexpr int Shown = 1;
    static constexpr int Flat = 2;  // Plain text on `bgcol`, not outlined text.

    std::string s;
    int x = 0;
    int y = 0;
    int col = 0;
    int bgcol = 0;
    int bits = 0;
};

struct PlotTimer {
    static constexpr int EndsBattle = 1;
    static constexpr int RunsInBattle = 2;
    static constexpr int RunsInMenus = 4;
    static constexpr int GameOverTrigger = -2;

    int count = 0;
    int speed = 0;    // Frames a count. 0 or less is stopped; once expired it holds -speed - 1.
    int ticks = 0;    // Frames toward the next count.
    int trigger = 0;  // A script to start on expiry, or GameOverTrigger; 0 and -1 do nothing.
    int flags = 0;
    int st = 0;  // The plot string + 1 that shows the time; 0 for none.
    bool pause = false;
};

namespace state {

inline std::array<int, GlobalCount> global{};
inline std::array<PlotString, PlotStringCount> plotstr;
inline std::vector<PlotTimer> timers(DefaultTimerCount);  // Scripts can resize it.
inline std::string scriptout;                             // A line at the foot of the map screen.

}  // namespace state
}  // namespace zyr
