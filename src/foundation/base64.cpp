/*
 * Turns bytes into base64 text and back by passing them through a queue of bits, eight at a time
 * on one side and six on the other. The span versions cut the result to the buffer's size. Both
 * decoders share decode, but only the one that fills a buffer keeps what came before a fault.
 */
#include "foundation/base64.h"

#include <cstdint>

namespace zyr {

namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char Pad = '=';
constexpr int DigitBits = 6;
constexpr int ByteBits = 8;
constexpr std::size_t GroupLength = 4;

// Takes in bits in units of one width, and gives them out in units of another, highest first.
class BitQueue {
public:
    int size() const { return size_; }

    void push(std::uint32_t value, int width) {
        // Bits already given out are not cleared; they move upward, and pop masks them off. At
        // most 12 bits wait at once in this file.
        bits_ = bits_ << width | value;
        size_ += width;
    }

    std::uint32_t pop(int width) {
        size_ -= width;
        // After the byte 77 is pushed, pop(6) gives 77 >> 2, which is 19 or 'T', and two bits
        // remain.
        return bits_ >> size_ & ((1U << width) - 1);
    }

private:
    std::uint32_t bits_ = 0;
    int size_ = 0;
};

// Appends to `bytes` all that comes before the first fault, and tells whether there was none.
bool decode(std::string_view text, std::string& bytes) {
    const std::string_view digits = text.substr(0, text.find_first_not_of(Alphabet));
    BitQueue queue;
    for (const char digit : digits) {
        queue.push(Alphabet.find(digit), DigitBits);
        if (queue.size() >= ByteBits) bytes += static_cast<char>(queue.pop(ByteBits));
    }
    const std::string_view padding = text.substr(digits.size());
    // "TWE=" is valid and gives "Ma", with two spare bits dropped. In "TW=E" the rest is "=E",
    // which is a fault, but the 'M' before it has been appended.
    return text.size() % GroupLength == 0 && (padding.empty() || padding == "=" || padding == "==");
}

}  // namespace

std::string base64_encode_alloc(std::string_view bytes) {
    std::string text;
    BitQueue queue;
    for (const unsigned char byte : bytes) {
        queue.push(byte, ByteBits);
        while (queue.size() >= DigitBits) text += Alphabet[queue.pop(DigitBits)];
    }
    if (queue.size() > 0) {
        // Zeros fill up the last digit: the single byte 'M' leaves the bits 01, which become
        // 010000 or 'Q', so the text is "TQ==".
        queue.push(0, DigitBits);
        text += Alphabet[queue.pop(DigitBits)];
    }
    while (text.size() % GroupLength != 0) text += Pad;
    return text;
}

void base64_encode(std::string_view bytes, std::span<char> out) {
    const std::size_t length = base64_encode_alloc(bytes).copy(out.data(), out.size());
    // A text that fills the buffer or is cut gets no terminator, so a caller that needs one must
    // leave room for it.
    if (length < out.size()) out[length] = '\0';
}

bool isbase64(char character) {
    return Alphabet.find(character) != std::string_view::npos;
}

std::optional<std::string> base64_decode_alloc(std::string_view text) {
    std::string bytes;
    if (!decode(text, bytes)) return std::nullopt;
    return bytes;
}

Base64Decoded base64_decode(std::string_view text, std::span<char> out) {
    std::string bytes;
    const bool valid = decode(text, bytes);
    // `length` counts the bytes that fitted into `out`, while `valid` speaks only of the text.
    return {.valid = valid, .length = bytes.copy(out.data(), out.size())};
}

}  // namespace zyr
