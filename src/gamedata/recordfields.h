// Moves a record's fields from or to its words. A layout is written once, as a function template that names each
// field's place, and serves both ways:
//
//     void shop_layout(auto field, auto& shop) { field.numbers(16, shop.size, shop.inn_price); }
//     shop_layout(FieldReader{words}, shop);
//     shop_layout(FieldWriter{words}, std::as_const(shop));
#pragma once

#include <algorithm>
#include <span>
#include <type_traits>

#include "foundation/geometry.h"
#include "foundation/records.h"
#include "gamedata/wordbuffer.h"

namespace zyr {

// Words that are const are read, and others written.
template <typename Word>
struct RecordFields {
    std::span<Word> words;

    // Ints and enums of a word each, floats and XYPairs of two, and arrays of any of them, one after the other.
    void numbers(int first_word, auto&&... fields) const { (number(first_word, fields), ...); }

    // Bools and arrays of them, one after the other in the bit set that starts at word `offset`.
    void flags(int offset, int first_bit, auto&&... fields) const { (flag(offset, first_bit, fields), ...); }

    // A table stored column by column: the first member of `height` rows, then the second of each, and so on.
    void columns(int height, auto&& rows, auto... members) const {
        const std::int64_t kept = std::min<std::int64_t>(height, std::ssize(rows));
        for (int row = 0; row < kept; ++row) {
            int index = row - height;
            (numbers(index += height, rows[row].*members), ...);
        }
    }

    // See readbinstring.
    void packed_text(int offset, auto& text, int max_length) const {
        if constexpr (Reading) {
            text = readbinstring(words, offset, max_length);
        } else {
            writebinstring(text, words, offset, max_length);
        }
    }

    // See readbadbinstring.
    void wide_text(int offset, auto& text, int max_length, int skip = 0) const {
        if constexpr (Reading) {
            text = readbadbinstring(words, offset, max_length, skip);
        } else {
            writebadbinstring(text, words, offset, max_length, skip);
        }
    }

    // As wide_text, but a word outside 0..255 is read as its low byte.
    void low_byte_text(int offset, auto& text, int max_length) const {
        if constexpr (Reading) {
            text.resize(std::clamp(word_at(words, offset), 0, max_length));
            for (char& character : text) character = static_cast<char>(word_at(words, ++offset));
        } else {
            writebadbinstring(text, words, offset, max_length);
        }
    }

private:
    static constexpr bool Reading = std::is_const_v<Word>;

    template <typename Field>
    void number(int& index, Field& field) const {
        using Type = std::remove_const_t<Field>;
        if constexpr (requires { field.begin(); }) {
            for (auto& element : field) number(index, element);
        } else if constexpr (std::is_same_v<Type, XYPair>) {
            number(index, field.x);
            number(index, field.y);
        } else if constexpr (std::is_same_v<Type, float>) {
            single(index, field);
            index += 2;
        } else if constexpr (Reading) {
            field = static_cast<Type>(word_at(words, index++));
        } else {
            set_word(words, index++, static_cast<int>(field));
        }
    }

    void single(int index, auto& field) const {
        if constexpr (Reading) {
            field = desersingle(words, index);
        } else {
            sersingle(words, index, field);
        }
    }

    void flag(int offset, int& bit, auto& field) const {
        if constexpr (requires { field.begin(); }) {
            for (auto& element : field) flag(offset, bit, element);
        } else if constexpr (Reading) {
            field = xreadbit(words, bit++, offset);
        } else {
            setbit(words, offset, bit++, field);
        }
    }
};

using FieldReader = RecordFields<const int>;
using FieldWriter = RecordFields<int>;

// The elements of an array from `begin` up to `end`; none when `end` comes first.
auto part_of(auto& array, int begin, int end) {
    return std::span(array.data() + begin, static_cast<std::size_t>(std::max(end - begin, 0)));
}

}  // namespace zyr
