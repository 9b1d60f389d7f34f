/*
 * Reads notes written as words and renders them either as MIDI events or as sound samples. Both
 * ways start with parse, which yields pitches with lengths in beats. For a song each part becomes
 * a track on its own channel, and all parts must have equal lengths. For an effect the notes are
 * computed one after another as fading waves.
 */
#include "sample/notation.h"

#include <cmath>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "foundation/enumarray.h"
#include "graphics/audio/bam2mid.h"
#include "support/sounds.h"

namespace zyr::sample {
namespace {

constexpr int Octave = 12;
constexpr int TicksPerBeat = 24;

struct Note {
    int pitch = Rest;
    int beats = 1;
};

int pitch_of(const std::string& name) {
    // A letter's place in this string is its distance from C in semitones. F#5 is 5 + 1 + 6 * 12 =
    // 78, and C4 is 60. The octave must be a single digit.
    constexpr std::string_view Scale = "C D EF G A B";
    const int accidental = name[1] == '#' ? 1 : name[1] == 'b' ? -1 : 0;
    return static_cast<int>(Scale.find(name[0])) + accidental + (name.back() - '0' + 1) * Octave;
}

std::vector<Note> parse(std::string_view text) {
    std::vector<Note> notes;
    std::istringstream words{std::string(text)};
    for (std::string word; words >> word;) {
        if (word == "-") {
            // A hold lengthens a rest as well as a note, but the text must not begin with one,
            // since there would be nothing to lengthen.
            ++notes.back().beats;
        } else if (word != "|") {
            notes.push_back({word == "." ? Rest : pitch_of(word)});
        }
    }
    return notes;
}

int beats_in(const Part& part) {
    int beats = 0;
    for (const Note& note : parse(part.notes)) beats += note.beats;
    return beats;
}

std::string track(const Part& part, int channel) {
    enum Status { NoteOff = 0x80, NoteOn = 0x90, ProgramChange = 0xC0, Meta = 0xFF };
    constexpr int EndOfTrack = 0x2F;
    std::string events;
    int delay = 0;
    const auto add = [&](std::initializer_list<int> bytes) {
        // Every MIDI event starts with the ticks since the one before. The exchange writes the
        // time gathered so far and resets it, so that it is counted once.
        events += setvarval(std::exchange(delay, 0));
        for (const int byte : bytes) events += static_cast<char>(byte);
    };
    add({ProgramChange + channel, to_int(part.instrument)});
    for (const Note& note : parse(part.notes)) {
        if (note.pitch != Rest) add({NoteOn + channel, note.pitch, part.loudness});
        delay += note.beats * TicksPerBeat;
        if (note.pitch != Rest) add({NoteOff + channel, note.pitch, 0});
    }
    // This carries the delay of any rests at the end, so that the track keeps its full length.
    add({Meta, EndOfTrack, 0});
    return midi_chunk("MTrk", events);
}

}  // namespace

std::string song_file(int beats_per_minute, const std::vector<Part>& parts) {
    constexpr int SimultaneousTracks = 1;
    constexpr int DefaultQuartersPerMinute = 120;  // The file names no tempo, and sets its pace by the ticks instead.
    const int count = static_cast<int>(parts.size());
    // At 200 beats a minute this gives 24 * 200 / 120 = 40. The result is a fifth of the speed, so
    // multiples of 5 come out exactly and others are rounded down.
    const int ticks_per_quarter = TicksPerBeat * beats_per_minute / DefaultQuartersPerMinute;
    std::string file =
        midi_chunk("MThd", setsmallval(SimultaneousTracks) + setsmallval(count) + setsmallval(ticks_per_quarter));
    for (int channel = 0; channel < count; ++channel) {
        if (beats_in(parts[channel]) != beats_in(parts[0])) {
            throw std::invalid_argument("this part is out of step: " + std::string(parts[channel].notes));
        }
        file += track(parts[channel], channel);
    }
    return file;
}

std::string effect_file(int beat_milliseconds, std::string_view notes) {
    constexpr int ConcertA = 69;
    constexpr double Loudness = 6000;
    std::vector<std::int16_t> samples;
    for (const Note& note : parse(notes)) {
        const int length = WavSampleRate * beat_milliseconds * note.beats / 1000;
        // Each octave doubles the frequency: A5 is pitch 81 and gives 880 hertz. A rest has 0,
        // whose sine is silence.
        const double hertz = note.pitch == Rest ? 0 : 440 * std::exp2(1.0 * (note.pitch - ConcertA) / Octave);
        for (int sample = 0; sample < length; ++sample) {
            const double angle = 2 * std::numbers::pi * hertz * sample / WavSampleRate;
            const double wave = std::sin(angle) + std::sin(3 * angle) / 3;
            // The two sines together stay below 1, so the samples stay within 6000. The fade runs
            // almost to 0 at the end of each note, which avoids a click before the next.
            samples.push_back(static_cast<std::int16_t>(wave * Loudness * (length - sample) / length));
        }
    }
    return wav_file(samples);
}

}  // namespace zyr::sample
