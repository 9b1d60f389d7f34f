// Strings, floats and flags inside records of 16-bit words. Words outside a buffer read as 0 and are not written.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/enumarray.h"
#include "foundation/records.h"

namespace zyr {

constexpr int BytesPerWord = 2;

// The lumps of each map begin with the space of a BSAVE header, which readers skip.
constexpr int LumpHeaderBytes = 7;

constexpr int word_at(std::span<const int> words, std::int64_t index) {
    return has_index(words, index) ? words[index] : 0;
}

constexpr void set_word(std::span<int> words, std::int64_t index, int value) {
    if (has_index(words, index)) words[index] = value;
}

// Copies as much as fits, and clears the rest of `to`.
void copy_words(std::span<const int> from, std::span<int> to);

// A length word, then two characters to a word.
std::string readbinstring(std::span<const int> words, int offset, int max_length);
std::string readbinstring(std::span<const std::int16_t> words, int offset, int max_length);
void writebinstring(std::string_view text, std::span<int> words, int offset, int max_length);

// A length word, `skip` unused words, then one character to a word. Words outside 0..255 are dropped on reading.
std::string readbadbinstring(std::span<const int> words, int offset, int max_length, int skip = 0);
void writebadbinstring(std::string_view text, std::span<int> words, int offset, int max_length, int skip = 0);

// A script's string literal: a 32-bit length, then four characters to a 32-bit word. Cut at the end of `code`.
std::string read32bitstring(std::span<const int> code);

// A float in two words, low half first.
float desersingle(std::span<const int> words, int index);
void sersingle(std::span<int> words, int index, float value);

// Bit `bit` of the bit set that starts at word `offset`.
bool xreadbit(std::span<const int> words, int bit, int offset = 0);

// A record's words as the bytes of the file, and back.
std::string words_to_bytes(std::span<const int> words);
std::vector<int> bytes_to_words(std::string_view bytes);

// A length byte at the start of a record, then the characters.
std::string read_counted_bytes(std::span<const int> words, int max_length);

// Words at any byte offset, with zeros for those that lie outside the file. Nothing if it cannot be opened.
std::optional<std::vector<int>> read_words_at(const std::string& file, std::int64_t offset, int word_count);

// Keeps the rest of the file, which is created when missing. A file that holds these words there already is not
// written, so that a game that needs no upgrade is played from a full disk too. A failure is logged.
bool write_words_at(const std::string& file, std::int64_t offset, std::span<const int> words);

// Replaces a lump. A failure is logged.
void write_lump(const std::string& file, std::string_view bytes);

// One record of `word_count` words; zeros when the file does not hold it. A missing file is logged.
std::vector<int> load_words(const std::string& file, int word_count, int record);

}  // namespace zyr
