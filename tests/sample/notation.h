// Turns notes that are written by name into songs and sound effects.
//
// "C4" is middle C, "F#5" and "Bb3" are a sharp and a flat, and each lasts one beat. A "-" holds the note before it for
// another beat, a "." is a beat of silence, and bar lines are only for the reader.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zyr::sample {

// General MIDI programs.
enum class Instrument {
    Piano = 0,
    MusicBox = 10,
    Guitar = 24,
    Bass = 32,
    Pizzicato = 45,
    Harp = 46,
    Trumpet = 56,
    Flute = 73
};

struct Part {
    Instrument instrument;
    int loudness = 0;  // Up to 127.
    std::string_view notes;
};

// A MIDI file. Throws if the parts differ in length.
std::string song_file(int beats_per_minute, const std::vector<Part>& parts);

// A WAV file in which each note is a chime that dies away.
std::string effect_file(int beat_milliseconds, std::string_view notes);

}  // namespace zyr::sample
