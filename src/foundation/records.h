// Files of fixed-length records of 16-bit little-endian words, and the fields inside them.
// In memory a word is an int: sign-extended when read, cut to its low 16 bits when written.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/file.h"

namespace zyr {

// As a record index or a byte position: wherever the file now stands.
inline constexpr int CurrentPosition = -1;

// `recordsize` counts words. A record that is not wholly in the file gives false and leaves `buffer` as it was.
bool loadrecord(std::span<int> buffer, File& file, int recordsize, int record = CurrentPosition);
// A missing file, unlike a missing record, zeroes the record in `buffer`; it is logged if `expectfile`.
bool loadrecord(std::span<int> buffer, std::string_view filename, int recordsize, int record = 0,
                bool expectfile = true);

// Writing past the end leaves records of zeros in between. A failure is logged.
bool storerecord(std::span<const int> buffer, File& file, int recordsize, int record = CurrentPosition);
bool storerecord(std::span<const int> buffer, std::string_view filename, int recordsize, int record = 0);

enum class RecordDifference { OnlyInRight = -2, Same = 0, Different = 1, OnlyInLeft = 2 };

// One verdict for each record of the longer file; nothing if either cannot be opened.
// With a mask, only the words whose entry in it is not 0 are compared.
std::optional<std::vector<RecordDifference>> compare_files_by_record(std::string_view leftfile,
                                                                     std::string_view rightfile, int recordsize,
                                                                     std::span<const int> mask = {});

// A run of words at the current position. Returns how many the file still had; the others become 0.
int read_words(File& file, std::span<int> words);
bool write_words(File& file, std::span<const int> words);

// These positions count bytes from 1. Both 0 and -1 mean the current one; below that nothing is read or written.
int readshort(File& file, std::int64_t position = CurrentPosition);
int readshort(std::string_view filename, std::int64_t position);
void writeshort(File& file, std::int64_t position, int value);
void writeshort(std::string_view filename, std::int64_t position, int value);
int readbyte(File& file, std::int64_t position = CurrentPosition);
void writebyte(File& file, int value, std::int64_t position = CurrentPosition);

// A length word, then `maxlength` words of one character each.
std::string readvstr(File& file, int maxlength);
void writevstr(File& file, int maxlength, std::string_view text);
// A length word, then `maxlength` bytes.
std::string readbytestr(File& file, int maxlength);
void writebytestr(File& file, int maxlength, std::string_view text);

// Text packed two bytes to a word, low byte first. Bytes outside `words` are logged, and read as 0 or are not stored.
std::string array2str(std::span<const int> words, int byte_offset, int length);
// Storing a low byte clears the high byte of its word.
void str2array(std::string_view text, std::span<int> words, int byte_offset);

inline constexpr int BitsPerWord = 16;

namespace detail {
constexpr bool has_bit(std::span<const int> words, int word_offset, int bit) {
    return word_offset >= 0 && bit >= 0 && std::int64_t{word_offset} + bit / BitsPerWord < std::ssize(words);
}
void log_readbit_overflow(std::span<const int> words, int word_offset, int bit);
void log_setbit_overflow(std::span<const int> words, int word_offset, int bit, bool value);
}  // namespace detail

// Bits are counted from the word at `word_offset`. One outside `words` is logged, and reads as false.
inline bool readbit(std::span<const int> words, int word_offset, int bit) {
    if (!detail::has_bit(words, word_offset, bit)) [[unlikely]] {
        detail::log_readbit_overflow(words, word_offset, bit);
        return false;
    }
    return (words[word_offset + bit / BitsPerWord] >> bit % BitsPerWord & 1) != 0;
}
// One outside `words` is logged, and nothing is set.
inline void setbit(std::span<int> words, int word_offset, int bit, bool value) {
    if (!detail::has_bit(words, word_offset, bit)) [[unlikely]] {
        detail::log_setbit_overflow(words, word_offset, bit, value);
        return;
    }
    int& word = words[word_offset + bit / BitsPerWord];
    const int mask = 1 << bit % BitsPerWord;
    word = value ? word | mask : word & ~mask;
}

// Loads a BSAVE image; words beyond it keep their values. A missing or foreign file is the fatal error `errmsg`.
void xbload(std::string_view filename, std::span<int> words, std::string_view errmsg);
// Saves the first `byte_count` bytes of `words` as a BSAVE image, unless the file holds that image already. A failure
// is logged.
bool xbsave(std::string_view filename, std::span<const int> words, int byte_count);

}  // namespace zyr
