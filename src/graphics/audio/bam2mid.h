// Converts BAM, the kit's own song format, to a Standard MIDI File that the mixer can play.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zyr {

// A BAM instrument: the settings of an FM synthesiser's channel.
using Voice = std::array<std::uint8_t, 11>;

// The General MIDI program that stands for the voice; 0 for one that is not known.
int getvoice(const Voice& voice);

// An empty `outfile` means `infile` + ".mid", which is the player's own name (see OwnName) and replaced. When `infile`
// is no BAM song, `outfile` is left alone.
void bam2mid(const std::string& infile, const std::string& outfile = "");

// MIDI's numbers as bytes: big-endian in 32 and in 16 bits, and of variable length (clamped to 28 bits).
std::string setbigval(int number);
std::string setsmallval(int number);
std::string setvarval(std::int64_t number);

// The content behind its four-letter kind and its length.
std::string midi_chunk(std::string_view kind, const std::string& content);

}  // namespace zyr
