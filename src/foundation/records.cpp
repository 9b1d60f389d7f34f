/*
 * Moves 16-bit little-endian words between files and int arrays, and reads or changes bytes,
 * strings and bits inside such arrays. Records, runs of words and BSAVE images pass through
 * encode_words and decode_words, while single values and string fields are read or written where
 * the file stands. A call that takes a position first passes it to seek_record, which counts
 * records from 0, or to seek_position, which counts bytes from 1. The overloads that take a
 * filename open the file and hand over to the File overload; those that write also check that
 * closing succeeds.
 */
#include "foundation/records.h"

#include <algorithm>

#include "foundation/debuglog.h"
#include "foundation/enumarray.h"
#include "foundation/errors.h"
#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/ownfiles/replacement.h"
#include "foundation/rounding.h"
#include "foundation/util.h"

namespace zyr {

namespace {

// Being 64 bits wide, it makes products such as WordSize * recordsize * record 64-bit, where plain
// ints could overflow in a large file.
constexpr std::int64_t WordSize = 2;

// A BSAVE image: this byte, then three words (segment, offset, length of the data in bytes), then the data.
constexpr std::uint8_t BsaveMagic = 0xFD;
// Only written, for the sake of the format: xbload skips the segment without looking at it.
constexpr std::uint16_t BsaveSegment = 0x9999;

// At most `count` words from the front.
template <typename Word>
std::span<Word> front(std::span<Word> words, std::int64_t count) {
    // A negative count gives an empty span and too large a count gives the whole one, so callers
    // may pass a size that does not fit.
    return words.first(bound<std::int64_t>(count, 0, std::ssize(words)));
}

// `bytes` must hold as many words as `words`.
void decode_words(std::string_view bytes, std::span<int> words) {
    // The signed type is what extends the sign: the bytes FF FF become -1, not 65535.
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = load_le<std::int16_t>(&bytes[i * WordSize]);
}

// Exactly `count` words, those that `words` lacks being 0.
std::string encode_words(std::span<const int> words, std::int64_t count) {
    std::string bytes(count * WordSize, '\0');
    words = front(words, count);
    // The unsigned 16-bit store keeps the low half of the int: -1 is written as FF FF, and 65537
    // as 1.
    for (std::size_t i = 0; i < words.size(); ++i) store_le<std::uint16_t>(&bytes[i * WordSize], words[i]);
    return bytes;
}

bool seek_record(File& file, int recordsize, int record, std::string_view caller) {
    // Only an index below -1 is bad, as -1 is CurrentPosition and must get through.
    if (record < CurrentPosition) {
        debug("{}: bad record index {} in {}", caller, record, file.name());
        return false;
    }
    // With records of 40 words, record 3 starts at byte 2 * 40 * 3 = 240.
    if (record != CurrentPosition) file.seek(WordSize * recordsize * record);
    return true;
}

// Position 1 is the first byte of the file, so it seeks to 0. For 0 and -1 the file stays where it
// is and the result is still true; from -2 down the result is false and the caller must not touch
// the file.
bool seek_position(File& file, std::int64_t position) {
    if (position > 0) file.seek(position - 1);
    return position >= CurrentPosition;
}

// `right` must be at least as long as `left`. An empty mask compares every word, but a mask that
// is merely short leaves the words past its end out of the comparison.
bool records_differ(std::span<const int> left, std::span<const int> right, std::span<const int> mask) {
    for (std::size_t i = 0; i < left.size(); ++i) {
        const bool compared = mask.empty() || (i < mask.size() && mask[i] != 0);
        if (compared && left[i] != right[i]) return true;
    }
    return false;
}

// A length word, then `maxlength` units of `unit_size` bytes, each with a character in its first byte.
std::string read_string_field(File& file, int maxlength, std::int64_t unit_size) {
    // The length word does not decide how much is read: the whole field is consumed, so the file
    // then stands at whatever follows it. A stored length above `maxlength` is cut to it, and a
    // negative one gives an empty text.
    const int length = readshort(file);
    std::string units(large(maxlength, 0) * unit_size, '\0');
    file.read(units);

    std::string text;
    for (int i = 0; i < small(length, maxlength); ++i) text += units[i * unit_size];
    return text;
}

// The field has the same size whatever the text, so that what follows keeps its place. With a
// maximum of 3 and units of 2 bytes, "Hello" is cut to "Hel" and becomes the 8 bytes 03 00 48 00
// 65 00 6C 00.
void write_string_field(File& file, int maxlength, std::int64_t unit_size, std::string_view text) {
    // Must come before substr, where a negative maximum would turn into a huge count and cut
    // nothing.
    maxlength = large(maxlength, 0);
    text = text.substr(0, maxlength);
    std::string field(WordSize + maxlength * unit_size, '\0');
    store_le<std::uint16_t>(field.data(), text.size());
    for (std::size_t i = 0; i < text.size(); ++i) field[WordSize + i * unit_size] = text[i];
    file.write(field);
}

// The sign needs its own test, because division rounds toward zero: offset -1 would otherwise give
// index 0 and seem to be inside.
bool has_byte(std::span<const int> words, std::int64_t offset) {
    return offset >= 0 && has_index(words, offset / WordSize);
}

// Only reports. The callers still test every byte, and handle those that do fit. Testing the two
// ends is enough, since the bytes between them lie inside if both ends do.
void check_packed_range(std::span<const int> words, int offset, std::int64_t length, std::string_view caller) {
    if (length > 0 && !(has_byte(words, offset) && has_byte(words, offset + length - 1))) {
        debug("{}: {} bytes at offset {} do not fit in {} element array", caller, length, offset, words.size());
    }
}

}  // namespace

bool loadrecord(std::span<int> buffer, File& file, int recordsize, int record) {
    if (recordsize <= 0) return false;
    // A short buffer is logged but not refused: the record is still read whole, so the file moves
    // on by a full record, and the buffer gets the words it has room for.
    if (std::ssize(buffer) < recordsize) {
        debug("loadrecord: {} ints will not fit in {} element array", recordsize, buffer.size());
    }
    if (!seek_record(file, recordsize, record, "loadrecord")) return false;

    const std::string bytes = file.read_string(recordsize * WordSize);
    if (std::ssize(bytes) < recordsize * WordSize) {
        // Steps back over the partial record, so that a failed load leaves the file at the start
        // of that record. The buffer has not been touched yet.
        file.skip(-std::ssize(bytes));
        return false;
    }
    decode_words(bytes, front(buffer, recordsize));
    return true;
}

bool loadrecord(std::span<int> buffer, std::string_view filename, int recordsize, int record, bool expectfile) {
    if (recordsize <= 0) return false;
    if (File file = open_file(filename)) return loadrecord(buffer, file, recordsize, record);

    if (expectfile) debug("File not found loading record {} from {}", record, filename);
    std::ranges::fill(front(buffer, recordsize), 0);
    return false;
}

bool storerecord(std::span<const int> buffer, File& file, int recordsize, int record) {
    if (recordsize <= 0) {
        debug("storerecord: bad record size {} for {}", recordsize, file.name());
        return false;
    }
    // Also logged and not refused: encode_words fills the rest of the record with zeros.
    if (std::ssize(buffer) < recordsize) {
        debug("storerecord: array has only {} elements, record is {} ints", buffer.size(), recordsize);
    }
    if (!seek_record(file, recordsize, record, "storerecord")) return false;

    const bool written = file.write(encode_words(buffer, recordsize));
    if (!written) debug("could not write record to {}", file.name());
    return written;
}

bool storerecord(std::span<const int> buffer, std::string_view filename, int recordsize, int record) {
    File file = open_file(filename, OpenMode::ReadWrite);
    if (!storerecord(buffer, file, recordsize, record)) return false;
    // The record counts as stored only once closing has succeeded too.
    if (file.close()) return true;
    debug("storerecord: could not write to {}: {}", filename, get_sys_err_string());
    return false;
}

std::optional<std::vector<RecordDifference>> compare_files_by_record(std::string_view leftfile,
                                                                     std::string_view rightfile, int recordsize,
                                                                     std::span<const int> mask) {
    if (recordsize <= 0) {
        debug("compare_files_by_record: bad record size {}", recordsize);
        return std::nullopt;
    }
    File left = open_file(leftfile);
    File right = open_file(rightfile);
    if (!left || !right) return std::nullopt;

    // The division drops an incomplete record at the end, so such a tail is never compared and
    // gets no verdict.
    const std::int64_t left_count = left.size() / (recordsize * WordSize);
    const std::int64_t right_count = right.size() / (recordsize * WordSize);
    // Every record starts with the verdict for the surplus of the longer file, and the loop
    // replaces it for those that both files have. With 3 records on the left and 5 on the right,
    // the last two stay OnlyInRight.
    std::vector verdicts(large(left_count, right_count),
                         left_count > right_count ? RecordDifference::OnlyInLeft : RecordDifference::OnlyInRight);

    std::vector<int> left_record(recordsize);
    std::vector<int> right_record(recordsize);
    for (std::int64_t i = 0; i < small(left_count, right_count); ++i) {
        // No index is given, so both files are read in step from their start, each load going on
        // where the last one ended.
        loadrecord(left_record, left, recordsize);
        loadrecord(right_record, right, recordsize);
        const bool differ = records_differ(left_record, right_record, mask);
        verdicts[i] = differ ? RecordDifference::Different : RecordDifference::Same;
    }
    return verdicts;
}

int read_words(File& file, std::span<int> words) {
    std::string bytes(words.size() * WordSize, '\0');
    const std::size_t byte_count = file.read(bytes);
    decode_words(bytes, words);
    // An odd byte at the end of the file is not counted: 5 bytes make 2 words.
    return static_cast<int>(byte_count / WordSize);
}

bool write_words(File& file, std::span<const int> words) {
    return file.write(encode_words(words, std::ssize(words)));
}

int readshort(File& file, std::int64_t position) {
    return seek_position(file, position) ? file.read_le<std::int16_t>() : 0;
}

int readshort(std::string_view filename, std::int64_t position) {
    File file = open_file(filename);
    return readshort(file, position);
}

void writeshort(File& file, std::int64_t position, int value) {
    if (seek_position(file, position)) file.write_le<std::uint16_t>(value);
}

void writeshort(std::string_view filename, std::int64_t position, int value) {
    File file = open_file(filename, OpenMode::ReadWrite);
    writeshort(file, position, value);
    if (!file.close()) debug("writeshort: could not write to {}", filename);
}

int readbyte(File& file, std::int64_t position) {
    return seek_position(file, position) ? file.read_le<std::uint8_t>() : 0;
}

// The value comes before the position here, the other way round from writeshort. Both are
// integers, so a call with the two exchanged still compiles.
void writebyte(File& file, int value, std::int64_t position) {
    if (seek_position(file, position)) file.write_le<std::uint8_t>(value);
}

std::string readvstr(File& file, int maxlength) {
    return read_string_field(file, maxlength, WordSize);
}

void writevstr(File& file, int maxlength, std::string_view text) {
    write_string_field(file, maxlength, WordSize, text);
}

std::string readbytestr(File& file, int maxlength) {
    return read_string_field(file, maxlength, 1);
}

void writebytestr(File& file, int maxlength, std::string_view text) {
    write_string_field(file, maxlength, 1, text);
}

std::string array2str(std::span<const int> words, int byte_offset, int length) {
    check_packed_range(words, byte_offset, length, "array2str");
    std::string text(large(length, 0), '\0');
    std::int64_t offset = byte_offset;
    for (char& character : text) {
        // The shift is 0 for an even offset and 8 for an odd one, so the word 0x4241 gives "A" and
        // then "B". A byte outside `words` keeps the zero that `text` was filled with.
        if (has_byte(words, offset)) character = static_cast<char>(words[offset / WordSize] >> offset % WordSize * 8);
        ++offset;
    }
    return text;
}

void str2array(std::string_view text, std::span<int> words, int byte_offset) {
    check_packed_range(words, byte_offset, std::ssize(text), "str2array");
    std::int64_t offset = byte_offset;
    // The byte must be unsigned: a negative char would spread its sign bits over the rest of the
    // word.
    for (const unsigned char byte : text) {
        if (has_byte(words, offset)) {
            int& word = words[offset / WordSize];
            // A low byte replaces the whole word and a high byte is joined to the low one already
            // there, so bytes must be stored in ascending order. The cast keeps words
            // sign-extended, as if read from a file: 0xFF above a low byte of 0 gives -256.
            word = offset % WordSize == 0 ? byte : static_cast<std::int16_t>((word & 0xFF) | byte << 8);
        }
        ++offset;
    }
}

void detail::log_readbit_overflow(std::span<const int> words, int word_offset, int bit) {
    debug("readbit overflow: ub {}, w {}, b {}", std::ssize(words) - 1, word_offset, bit);
}

void detail::log_setbit_overflow(std::span<const int> words, int word_offset, int bit, bool value) {
    debug("setbit overflow: ub {}, w {}, b {}, v {:d}", std::ssize(words) - 1, word_offset, bit, value);
}

void xbload(std::string_view filename, std::span<int> words, std::string_view errmsg) {
    File file = open_file(filename);
    // One test serves for a missing file and for a foreign one, as neither yields the magic byte.
    if (readbyte(file) != BsaveMagic) fatalerror(errmsg);
    file.skip(2 * WordSize);  // The segment and the offset.
    const int length = readshort(file);
    // The length is read as a signed word, so 32768 bytes or more look negative. They are refused
    // with `words` unchanged.
    if (length < 0) {
        debug("xbload: bad length {} in {}", length, filename);
        return;
    }
    // An odd length is rounded so that the index of the last word is even.
    read_words(file, front(words, round_to_int(length / 2.0 - 1) + 1));
}

bool xbsave(std::string_view filename, std::span<const int> words, int byte_count) {
    if (byte_count < 0) {
        debug("xbsave: bad length {} for {}", byte_count, filename);
        return false;
    }
    const std::int64_t word_count = byte_count / WordSize;
    std::string image;
    append_le<std::uint8_t>(image, BsaveMagic);
    append_le<std::uint16_t>(image, BsaveSegment);
    append_le<std::uint16_t>(image, 0);
    append_le<std::uint16_t>(image, byte_count);
    image += encode_words(words, word_count);
    // The odd byte is the low half of the next word: for 5 bytes, two whole words are followed by
    // the low byte of the third. back() needs a word to exist, hence the test for an empty array.
    if (byte_count % WordSize != 0) {
        append_le<std::uint8_t>(image, words.empty() ? 0 : front(words, word_count + 1).back());
    }

    // So that a game that needs no upgrade is played without a write, from a full disk too.
    if (read_file(filename) == image) return true;
    const bool written = replace_file(filename, image);
    if (!written) debug("xbsave: could not write {}", filename);
    return written;
}

}  // namespace zyr
