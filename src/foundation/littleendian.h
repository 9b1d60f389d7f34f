// Numbers as files hold them: least significant byte first. `T` is an integer type of fixed width, float or double.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace zyr {

// Decodes the sizeof(T) bytes at `bytes`.
template <typename T>
T load_le(const void* bytes) {
    std::array<char, sizeof(T)> raw;
    std::memcpy(raw.data(), bytes, raw.size());
    if constexpr (std::endian::native == std::endian::big) std::reverse(raw.begin(), raw.end());
    return std::bit_cast<T>(raw);
}

// Decodes the number at `offset`; bytes beyond the end of `bytes` count as zero.
template <typename T>
T load_le(std::string_view bytes, std::size_t offset) {
    std::array<char, sizeof(T)> raw{};
    if (offset < bytes.size()) bytes.copy(raw.data(), raw.size(), offset);
    return load_le<T>(raw.data());
}

// Encodes `value` into the sizeof(T) bytes at `bytes`. The width is always spelt out: store_le<std::int16_t>(...).
template <typename T>
void store_le(void* bytes, std::type_identity_t<T> value) {
    auto raw = std::bit_cast<std::array<char, sizeof(T)>>(value);
    if constexpr (std::endian::native == std::endian::big) std::reverse(raw.begin(), raw.end());
    std::memcpy(bytes, raw.data(), raw.size());
}

template <typename T>
void append_le(std::string& bytes, std::type_identity_t<T> value) {
    bytes.resize(bytes.size() + sizeof(T));
    store_le<T>(bytes.data() + bytes.size() - sizeof(T), value);
}

}  // namespace zyr
