// Arrays whose elements have names, and the test for an index that comes from a file or a script.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace zyr {

template <typename Enum>
    requires std::is_enum_v<Enum>
constexpr int to_int(Enum value) {
    return static_cast<int>(value);
}

template <typename Container>
constexpr bool has_index(const Container& container, std::int64_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < std::size(container);
}

// A std::array that can also be indexed by the enumerators of `Enum`.
template <typename Enum, typename T, std::size_t Size>
struct EnumArray : std::array<T, Size> {
    using std::array<T, Size>::operator[];

    constexpr T& operator[](Enum name) { return (*this)[static_cast<std::size_t>(name)]; }
    constexpr const T& operator[](Enum name) const { return (*this)[static_cast<std::size_t>(name)]; }
};

}  // namespace zyr
