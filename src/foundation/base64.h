// Base64 (RFC 4648) with the standard alphabet and "=" for padding.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zyr {

std::string base64_encode_alloc(std::string_view bytes);
// Writes as much of the text as fits, and a zero byte after it if there is room.
void base64_encode(std::string_view bytes, std::span<char> out);

// Whether the character is one of the alphabet's 64, which "=" is not.
bool isbase64(char character);

// Nothing unless the whole text is valid.
std::optional<std::string> base64_decode_alloc(std::string_view text);

struct Base64Decoded {
    bool valid = false;      // The whole text was complete groups of four.
    std::size_t length = 0;  // Bytes written.
};

// Writes as many of the bytes before the first fault as fit.
Base64Decoded base64_decode(std::string_view text, std::span<char> out);

}  // namespace zyr
