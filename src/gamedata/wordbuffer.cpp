/*
 * Converts strings, floats and whole records to and from 16-bit words, and reads or writes such
 * words in files. In memory a word is an int, and it is cut to 16 bits on its way to the file.
 * Stored string lengths pass through stored_length before use, so a damaged length gives a cut or
 * empty string. The file functions work on a run of words at a byte offset, or on a numbered
 * record.
 */
#include "gamedata/wordbuffer.h"

#include <algorithm>
#include <bit>

#include "foundation/debuglog.h"
#include "foundation/records.h"
#include "foundation/util.h"

namespace zyr {
namespace {

// Both sides are compared as file bytes, so 65535 and -1 count as equal: they are stored alike.
bool holds_words_at(const std::string& file, std::int64_t offset, std::span<const int> words) {
    File lump = open_file(file);
    if (!lump || offset < 0) return false;
    lump.seek(offset);
    return lump.read_string(std::ssize(words) * BytesPerWord) == words_to_bytes(words);
}

int stored_length(int length_word, int max_length) {
    // With a maximum of 15, a length of 40 gives 15 and one of -3 gives 0.
    return large(small(length_word, max_length), 0);
}

int character_at(std::string_view text, int index) {
    return has_index(text, index) ? static_cast<unsigned char>(text[index]) : 0;
}

}  // namespace

void copy_words(std::span<const int> from, std::span<int> to) {
    const auto copied_end = std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
    std::fill(copied_end, to.end(), 0);
}

std::string readbinstring(std::span<const int> words, int offset, int max_length) {
    std::string text(stored_length(word_at(words, offset), max_length), '\0');
    for (int i = 0; i < std::ssize(text); ++i) {
        // Even characters sit in the low byte and odd ones in the high byte: the word 0x4241 gives
        // A and then B.
        text[i] = static_cast<char>(word_at(words, offset + 1 + i / 2) >> (i % 2 * 8));
    }
    return text;
}

std::string readbinstring(std::span<const std::int16_t> words, int offset, int max_length) {
    return readbinstring(std::vector<int>(words.begin(), words.end()), offset, max_length);
}

void writebinstring(std::string_view text, std::span<int> words, int offset, int max_length) {
    // The maximum is rounded up to whole words, so 5 gives three words with room for 6 characters.
    const int word_count = (max_length + 1) / 2;
    set_word(words, offset, stored_length(static_cast<int>(text.size()), word_count * 2));
    for (int i = 0; i < word_count; ++i) {
        set_word(words, offset + 1 + i, load_le<std::int16_t>(text, i * 2));
    }
}

std::string readbadbinstring(std::span<const int> words, int offset, int max_length, int skip) {
    const int length = stored_length(word_at(words, offset), max_length);
    std::string text;
    for (int i = 0; i < length; ++i) {
        const int code = word_at(words, offset + skip + 1 + i);
        // The length counts the words looked at, not the characters kept: three words of 65, 300
        // and 66 give AB.
        if (in_bound(code, 0, 255)) text += static_cast<char>(code);
    }
    return text;
}

void writebadbinstring(std::string_view text, std::span<int> words, int offset, int max_length, int skip) {
    set_word(words, offset, stored_length(static_cast<int>(text.size()), max_length));
    for (int i = 0; i < max_length; ++i) set_word(words, offset + skip + 1 + i, character_at(text, i));
}

std::string read32bitstring(std::span<const int> code) {
    const int length = word_at(code, 0);
    std::string text;
    for (std::size_t i = 1; i < code.size() && std::ssize(text) < length; ++i) append_le<std::int32_t>(text, code[i]);
    // A length of 5 takes two 32-bit words, or 8 characters, and is cut to 5 here. A negative
    // length gives an empty string.
    text.resize(stored_length(length, static_cast<int>(text.size())));
    return text;
}

float desersingle(std::span<const int> words, int index) {
    // Going through 16 unsigned bits keeps a negative low word from setting all the bits of the
    // high half. 1.0 is 0x3F800000, stored as 0 and then 0x3F80.
    const std::uint32_t low = static_cast<std::uint16_t>(word_at(words, index));
    const std::uint32_t high = static_cast<std::uint16_t>(word_at(words, index + 1));
    return std::bit_cast<float>(high << BitsPerWord | low);
}

void sersingle(std::span<int> words, int index, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    set_word(words, index, static_cast<std::int16_t>(bits));
    set_word(words, index + 1, static_cast<std::int16_t>(bits >> BitsPerWord));
}

bool xreadbit(std::span<const int> words, int bit, int offset) {
    return readbit(words, offset, bit);
}

std::string words_to_bytes(std::span<const int> words) {
    std::string bytes;
    bytes.reserve(words.size() * BytesPerWord);
    for (const int word : words) append_le<std::int16_t>(bytes, static_cast<std::int16_t>(word));
    return bytes;
}

std::vector<int> bytes_to_words(std::string_view bytes) {
    // An odd last byte still gets a word: 5 bytes make 3 words.
    std::vector<int> words((bytes.size() + 1) / BytesPerWord);
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = load_le<std::int16_t>(bytes, i * BytesPerWord);
    return words;
}

std::string read_counted_bytes(std::span<const int> words, int max_length) {
    // The first word has the length in its low byte and the first character in its high byte,
    // hence the mask.
    return array2str(words, 1, stored_length(word_at(words, 0) & 0xFF, max_length));
}

std::optional<std::vector<int>> read_words_at(const std::string& file, std::int64_t offset, int word_count) {
    File lump = open_file(file);
    if (!lump) return std::nullopt;
    std::vector<int> words(word_count);
    lump.seek(offset);
    if (offset >= 0) read_words(lump, words);
    return words;
}

bool write_words_at(const std::string& file, std::int64_t offset, std::span<const int> words) {
    if (holds_words_at(file, offset, words)) return true;
    File lump = open_file(file, OpenMode::ReadWrite);
    lump.seek(offset);
    // A failed close counts as a failed write.
    const bool written = write_words(lump, words) && lump.close();
    if (!written) debug("could not write record to {}", file);
    return written;
}

void write_lump(const std::string& file, std::string_view bytes) {
    if (!write_file(file, bytes)) debug("could not write {}", file);
}

std::vector<int> load_words(const std::string& file, int word_count, int record) {
    std::vector<int> words(large(word_count, 0));
    loadrecord(words, file, word_count, record);
    return words;
}

}  // namespace zyr
