// Records the keyboard to a file and plays such a file back, so that a run repeats exactly.
// The mouse and the joysticks are not recorded.
#pragma once

#include <string>
#include <string_view>

#include "graphics/input/scancodes.h"

namespace zyr {

// Both seed the random generator, and each is refused while the other runs. Problems go to the debug log.
void start_recording_input(const std::string& filename);
void start_replaying_input(const std::string& filename);

// Logs the message, unless it is empty, and hands control back to the keyboard.
void stop_replaying_input(std::string_view message = {});
void stop_recording_input();

bool recording_input();
bool replaying_input();

// For setkeys, once per tick: writes the keys that changed, or sets all keys as they were in this tick.
void record_input_tick(const KeyStates& keys);
void replay_input_tick(KeyStates& keys);

// Reseeds the random generator, except while recording or replaying, which must keep the seed in the file.
void mersenne_twister(double seed);

}  // namespace zyr
