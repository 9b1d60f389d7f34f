/*
 * Plays a BAM song through in memory and writes what it would sound as a MIDI file with a single
 * track. TrackWriter takes one command after another from position_, and jumps, repeats and calls
 * only move that position, so the track comes out with every repeat written in full. Delays add up
 * in delta_ until the next event uses them. play must run before finish, which closes the track,
 * and midi_file then puts the headers in front.
 */
#include "graphics/audio/bam2mid.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/fileutil.h"

namespace zyr {
namespace {

using namespace std::string_view_literals;

struct KnownVoice {
    Voice voice;
    int program;
};

// The first equal voice wins, the General MIDI bank before the other.
constexpr KnownVoice GmVoice[] = {
    {{0x21, 0x31, 0x4F, 0x80, 0xF2, 0x72, 0x52, 0x73, 0x00, 0x00, 0x06}, 0},
    {{0x01, 0x01, 0x4B, 0x83, 0xF2, 0x92, 0x50, 0x76, 0x00, 0x00, 0x06}, 1},
    {{0x06, 0x84, 0x00, 0x00, 0xA0, 0xC6, 0xF0, 0x75, 0x00, 0x00, 0x0E}, 127},
};
constexpr KnownVoice IbankVoice[] = {
    {{0x02, 0x01, 0x50, 0x0E, 0xF1, 0xD2, 0x50, 0x76, 0x00, 0x00, 0x06}, 1},
    {{0x02, 0x01, 0x50, 0x0E, 0xF1, 0xD2, 0x50, 0x76, 0x00, 0x00, 0x06}, 0},
    {{0x01, 0x01, 0x4B, 0x0E, 0xF1, 0xD2, 0x50, 0x76, 0x00, 0x00, 0x06}, 1},
    {{0x13, 0x01, 0x50, 0x0E, 0xF1, 0xD2, 0x50, 0x76, 0x00, 0x00, 0x06}, 4},
    {{0x32, 0x01, 0x92, 0x8B, 0xFF, 0xFF, 0x11, 0x13, 0x00, 0x00, 0x0A}, 5},
};

// A BAM song is this signature and then commands. A command's high nibble says what to do, and its low nibble to which
// channel or label; a byte from FirstDelay up is a delay.
constexpr std::string_view BamSignature = "CBMF";
// The order is the format: each value is a command's high nibble. With delays taken out first, the
// nibble is 0 to 7 and always names one of these. 0x13, for example, is NoteOn for channel 3.
enum class BamCommand { End, NoteOn, NoteOff, Instrument, Reserved, Label, Jump, Return };
constexpr int NibbleValues = 16;
constexpr int FirstDelay = 0x80;
// Byte 0x80 is the shortest delay, 4 ticks, and 0xFF the longest, 128 * 4 = 512.
constexpr int TicksPerDelay = 4;
constexpr int JumpNever = 254;
constexpr int JumpAsCall = 255;

// Jumps can form an endless loop. This many commands are hours of any real song.
constexpr std::size_t MaxRepeatedCommands = 1'000'000;

// For the channel events, the channel is added to the status as its low nibble.
enum MidiStatus { NoteOff = 0x80, NoteOn = 0x90, Controller = 0xB0, ProgramChange = 0xC0, Meta = 0xFF };
constexpr int MaxMidiData = 0x7F;
constexpr int NoteOnVelocity = 0x60;
constexpr int NoteOffVelocity = 0x40;
constexpr int LoopStartController = 111;
constexpr int EndOfTrack = 0x2F;
// With half a second to the quarter note this makes 74 ticks a second, so the shortest delay lasts
// about 54 ms.
constexpr int TicksPerQuarterNote = 37;
// Starts with a delta time of 0. The sv suffix matters: a view made from a plain pointer would end
// at that zero byte and be empty.
constexpr std::string_view HalfSecondTempo = "\x00\xFF\x51\x03\x07\xA1\x20"sv;

// Plays a BAM song through, repeats included, and notes down the events of one MIDI track.
class TrackWriter {
public:
    explicit TrackWriter(std::string_view song) : song_(song) {}

    // False when the song had to be cut short.
    bool play() {
        // A song without jumps has at most one command per byte, so only one that repeats can use
        // up the budget.
        for (std::size_t budget = song_.size() + MaxRepeatedCommands; budget > 0; --budget) {
            if (position_ >= song_.size() || !perform(next_byte())) return true;
        }
        return false;
    }

    const std::string& finish() {
        // A delay after the last note is still in delta_ and goes before this event, which keeps
        // the silence at the end. The 0 is the length of the event's data.
        write_event({Meta, EndOfTrack, 0});
        return track_;
    }

private:
    struct Label {
        std::optional<std::size_t> position;
        std::optional<int> repeats_left;  // Shared by every jump to the label.
    };

    // False at the end of the song.
    bool perform(int command) {
        if (command >= FirstDelay) {
            delta_ += std::int64_t{TicksPerDelay} * (command - FirstDelay + 1);
            return true;
        }
        const int number = command % NibbleValues;
        switch (static_cast<BamCommand>(command / NibbleValues)) {
            case BamCommand::End: return false;
            case BamCommand::NoteOn: start_note(number); break;
            // The command names no note, so the channel's latest one is ended.
            case BamCommand::NoteOff: write_event({NoteOff + number, tracknote_[number], NoteOffVelocity}); break;
            case BamCommand::Instrument: write_event({ProgramChange + number, getvoice(next_voice())}); break;
            case BamCommand::Reserved: break;
            case BamCommand::Label: set_label(number); break;
            // The count is read before jump runs, so position_ is already behind it and a call
            // returns to the next command.
            case BamCommand::Jump: jump(labels_[number], next_byte()); break;
            // Without a call to return from, the song just goes on.
            case BamCommand::Return: position_ = std::exchange(returnpos_, std::nullopt).value_or(position_); break;
        }
        return true;
    }

    void start_note(int channel) {
        // A data byte above 127 would be taken for a status byte.
        tracknote_[channel] = std::min(next_byte(), MaxMidiData);
        write_event({NoteOn + channel, tracknote_[channel], NoteOnVelocity});
    }

    void set_label(int number) {
        if (number == 0) write_event({Controller, LoopStartController, MaxMidiData});
        // The position is behind the label command, so a repeat does not run that command, or
        // write its loop start, again.
        labels_[number].position = position_;
    }

    void jump(Label& label, int count) {
        // A label counts only once it has been played, so a jump ahead to one not yet met does
        // nothing.
        if (!label.position || count == JumpNever) return;
        if (count == JumpAsCall) {
            // Calls do not nest: during a call, another one is skipped.
            if (!returnpos_) returnpos_ = std::exchange(position_, *label.position);
            return;
        }
        // A count of 2 jumps with 2 left, then with 1, and at 0 goes on, so the passage sounds
        // three times. Clearing the counter there lets an outer loop repeat it in full again.
        const int repeats_left = label.repeats_left.value_or(count);
        if (repeats_left == 0) {
            label.repeats_left.reset();
            return;
        }
        label.repeats_left = repeats_left - 1;
        position_ = *label.position;
    }

    // Operands that the end of the file cuts off read as 0.
    int next_byte() { return position_ < song_.size() ? static_cast<std::uint8_t>(song_[position_++]) : 0; }

    Voice next_voice() {
        Voice voice{};
        for (std::uint8_t& byte : voice) byte = static_cast<std::uint8_t>(next_byte());
        return voice;
    }

    void write_event(std::initializer_list<int> bytes) {
        // Using up the delay here puts further events at the same moment, with a delta of 0.
        track_ += setvarval(std::exchange(delta_, 0));
        for (const int byte : bytes) track_ += static_cast<char>(byte);
    }

    std::string_view song_;
    std::size_t position_ = 0;
    std::optional<std::size_t> returnpos_;
    std::array<Label, NibbleValues> labels_;
    std::array<int, NibbleValues> tracknote_{};  // The latest note of each channel.
    std::int64_t delta_ = 0;
    std::string track_{HalfSecondTempo};
};

std::string midi_file(const std::string& track) {
    constexpr int SingleTrackFormat = 0;
    constexpr int TrackCount = 1;
    const std::string header =
        setsmallval(SingleTrackFormat) + setsmallval(TrackCount) + setsmallval(TicksPerQuarterNote);
    return midi_chunk("MThd", header) + midi_chunk("MTrk", track);
}

}  // namespace

int getvoice(const Voice& voice) {
    // All 11 bytes must match; a voice that differs in one setting counts as unknown.
    for (const KnownVoice& known : GmVoice) {
        if (known.voice == voice) return known.program;
    }
    for (const KnownVoice& known : IbankVoice) {
        if (known.voice == voice) return known.program;
    }
    return 0;
}

void bam2mid(const std::string& infile, const std::string& outfile) {
    // A file that can't be read becomes an empty song, which fails the signature test before any
    // output is touched.
    const std::string song = read_file(infile).value_or("");
    if (!song.starts_with(BamSignature)) return;

    TrackWriter writer(std::string_view(song).substr(BamSignature.size()));
    // What was played up to the cut is still written.
    if (!writer.play()) debug("bam2mid: {} repeats without end and was cut short", infile);
    const OwnName midi_name(outfile.empty() ? infile + ".mid" : outfile);
    remove_own_file(midi_name);
    File midi = open_own_file(midi_name, OpenMode::New);
    if (!midi.write(midi_file(writer.finish())) || !midi.close()) {
        debug("bam2mid: could not write {}: {}", midi_name.path(), get_sys_err_string());
    }
}

std::string midi_chunk(std::string_view kind, const std::string& content) {
    // The length covers the content alone: the header's three 16-bit numbers give 6, though that
    // chunk takes 14 bytes.
    return std::string(kind) + setbigval(static_cast<int>(content.size())) + content;
}

std::string setbigval(int number) {
    // setsmallval keeps only the low 16 bits, so the second call needs no mask.
    return setsmallval(number >> 16) + setsmallval(number);
}

std::string setsmallval(int number) {
    return {static_cast<char>(number >> 8), static_cast<char>(number)};
}

std::string setvarval(std::int64_t number) {
    constexpr int DigitBits = 7;
    constexpr int MoreFollows = 0x80;
    constexpr std::int64_t Largest = (1 << 4 * DigitBits) - 1;

    number = std::clamp<std::int64_t>(number, 0, Largest);
    // Built from the last byte to the first, 7 bits at a time, with the top bit set on all but the
    // last. 200 leaves 72, or 0x48, and then 1, which gives 0x81 0x48. The clamp keeps it to four
    // bytes, the most that MIDI allows.
    std::string bytes(1, static_cast<char>(number & MaxMidiData));
    while ((number >>= DigitBits) != 0) {
        bytes.insert(bytes.begin(), static_cast<char>(MoreFollows | (number & MaxMidiData)));
    }
    return bytes;
}

}  // namespace zyr
