// Frame pacing. A frame loop calls setwait first and dowait last.
#pragma once

namespace zyr {

constexpr int DefaultFrameLength = 55;

// The frame length of most loops, in milliseconds.
inline int speedcontrol = DefaultFrameLength;

// Moves the deadline on by `milliseconds`, but to no less than 17 ms and no more than one and a half frames from now,
// so time lost in a slow frame is not made up. A second, slower deadline moves by `flag_milliseconds` once it is past.
void setwait(int milliseconds, int flag_milliseconds = 0);

// Waits for the deadline and counts the tick. Returns whether the second deadline has passed.
bool dowait();

// Without speed control nothing waits, and dowait always returns true.
void enable_speed_control(bool enabled);

// The number of dowait calls so far.
int get_tickcount();

// Forgets the deadlines and the count of ticks, and turns speed control on, as at the start of the program.
void reset_pacing();

}  // namespace zyr
