// An empty game in the current format, to which a test adds lumps written out by hand.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <numeric>

#include "foundation/globals.h"
#include "gamedata/general.h"
#include "gamedata/tagstore.h"
#include "support/testfiles.h"

namespace zyr {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class BareLumps : public testing::Test {
protected:
    BareLumps() {
        workingdir = ".";
        game = "./quest";
        tmpdir = "./";
        state::tag = {};
        state::gen = {};
        state::gen[Gen::NumElements] = MaxElements;
        make_file("binsize.bin", word_bytes({546, 84, 32, 34, 64, 52, 64, 126, 412, 32, 858, 734, 420}));
        make_file("fixbits.bin", hex_bytes("FF EF 7F"));
    }

    // Each word holds its own position, so a field's value says where it was read from.
    static std::vector<int> numbered(int word_count, int first = 0) {
        std::vector<int> words(word_count);
        std::iota(words.begin(), words.end(), first);
        return words;
    }

    // Zeros, but for the given words.
    static std::vector<int> sparse(int word_count, const std::map<int, int>& values) {
        std::vector<int> words(word_count);
        for (const auto& [index, value] : values) words.at(index) = value;
        return words;
    }

    static std::string zeros(int byte_count) { return std::string(byte_count, '\0'); }

    template <typename... Fields>
    static std::vector<int> ints(Fields... fields) {
        return {static_cast<int>(fields)...};
    }
};

}  // namespace zyr
