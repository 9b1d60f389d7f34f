/*
 * Builds whole BAM and WAV files as strings of bytes; a beep is first worked out as samples and
 * then wrapped in chunks like any other sound.
 */
#include "support/sounds.h"

#include <cstdint>

#include "foundation/littleendian.h"

namespace zyr {
namespace {

// The size counts the content alone, without the eight bytes of kind and size in front of it.
std::string riff_chunk(std::string kind, const std::string& content) {
    append_le<std::uint32_t>(kind, static_cast<std::uint32_t>(content.size()));
    return kind + content;
}

}  // namespace

std::string bam_song(const std::vector<int>& notes, int beats_per_note) {
    constexpr char NoteOn = 0x10;
    constexpr char NoteOff = 0x20;
    // One beat gives 0x80 and the default four give 0x83. Above 128 beats the byte would wrap
    // round to 0, which ends a song.
    const char delay = static_cast<char>(0x7F + beats_per_note);
    std::string song = "CBMF";
    for (const int note : notes) {
        song += note == Rest ? std::string{delay} : std::string{NoteOn, static_cast<char>(note), delay, NoteOff};
    }
    return song + '\0';
}

std::string wav_file(const std::vector<std::int16_t>& samples) {
    std::string format;
    append_le<std::uint16_t>(format, 1);  // Plain samples.
    append_le<std::uint16_t>(format, 1);  // One channel.
    append_le<std::uint32_t>(format, WavSampleRate);
    append_le<std::uint32_t>(format, WavSampleRate * 2);  // Bytes a second.
    append_le<std::uint16_t>(format, 2);                  // Bytes a sample.
    append_le<std::uint16_t>(format, 16);                 // Bits a sample.

    std::string data;
    for (const std::int16_t sample : samples) append_le<std::int16_t>(data, sample);
    return riff_chunk("RIFF", "WAVE" + riff_chunk("fmt ", format) + riff_chunk("data", data));
}

std::string wav_beep(int hertz, int milliseconds) {
    constexpr std::int16_t Loudness = 8000;
    std::vector<std::int16_t> samples;
    for (std::int64_t sample = 0; sample < std::int64_t{WavSampleRate} * milliseconds / 1000; ++sample) {
        // The quotient counts half waves, and even ones are high: at 440 Hz samples 0 to 25 are
        // high, and 26 begins the low half.
        samples.push_back(sample * 2 * hertz / WavSampleRate % 2 == 0 ? Loudness : -Loudness);
    }
    return wav_file(samples);
}

}  // namespace zyr
