/*
 * Turns an int into a short run of bytes and back. Both writers send what encode() built in
 * memory, and readvli() takes the bytes one at a time until one lacks the flag for more.
 */
#include "foundation/vli.h"

#include <cstdlib>
#include <utility>

namespace zyr::reload {
namespace {

constexpr int FirstBits = 6;
constexpr int FurtherBits = 7;
constexpr int NegativeFlag = 0x40;
constexpr int MoreFlag = 0x80;
// Five bytes carry 6 + 4 * 7 = 34 bits, enough for the 32 that the magnitude of the lowest int
// needs.
constexpr int MaxBytes = 5;

constexpr std::int64_t low_bits(std::int64_t value, int count) {
    return value & ((1 << count) - 1);
}

std::string encode(int value) {
    // Widened first, because the magnitude of the lowest int does not fit an int.
    std::int64_t rest = std::abs(std::int64_t{value});
    std::string bytes(1, static_cast<char>(low_bits(rest, FirstBits) | (value < 0 ? NegativeFlag : 0)));
    for (rest >>= FirstBits; rest != 0; rest >>= FurtherBits) {
        // Each byte is flagged only once another is known to follow. 100 becomes 0xA4 0x01, and
        // -100 becomes 0xE4 0x01.
        bytes.back() = static_cast<char>(bytes.back() | MoreFlag);
        bytes += static_cast<char>(low_bits(rest, FurtherBits));
    }
    return bytes;
}

}  // namespace

void writevli(BufferedFile& file, int value) {
    buffered_write(file, encode(value));
}

bool writevli(File& file, int value) {
    return file.write(encode(value));
}

std::optional<int> readvli(File& file) {
    std::int64_t magnitude = 0;
    bool negative = false;
    for (int index = 0, shift = 0; index < MaxBytes; ++index) {
        std::uint8_t byte = 0;
        if (file.read({&byte, 1}) == 0) return 0;
        const int bits = index == 0 ? FirstBits : FurtherBits;
        if (index == 0) negative = byte & NegativeFlag;
        magnitude |= low_bits(byte, bits) << shift;
        shift += bits;
        if (byte & MoreFlag) continue;

        const std::int64_t value = negative ? -magnitude : magnitude;
        // Tested with the sign applied, since 2147483648 fits only as a negative number.
        if (std::in_range<int>(value)) return static_cast<int>(value);
        break;
    }
    return std::nullopt;
}

}  // namespace zyr::reload
