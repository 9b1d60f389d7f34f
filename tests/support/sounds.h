// Songs and sound effects for tests, as the bytes of their files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zyr {

// In place of a note.
constexpr int Rest = -1;

// A BAM song that plays these MIDI notes one after the other. A beat lasts about 54 ms.
std::string bam_song(const std::vector<int>& notes, int beats_per_note = 4);

constexpr int WavSampleRate = 22050;

// A WAV file of one channel.
std::string wav_file(const std::vector<std::int16_t>& samples);

// A WAV file that holds a square wave.
std::string wav_beep(int hertz = 440, int milliseconds = 100);

}  // namespace zyr
