/*
 * Writes formations and formation sets as raw words and checks that loading and saving agree on
 * every word. Enemies, songs and the formations in a set are stored one higher than in memory,
 * which leaves 0 on disk for none. A record that cannot be read comes back as a default value.
 */
#include "gamedata/formations.h"

#include <gtest/gtest.h>

#include "foundation/file.h"
#include "foundation/globals.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

class Formations : public testing::Test {
protected:
    Formations() {
        game = "quest";
        tmpdir = "./";
    }
};

TEST_F(Formations, AFormationIsFortyWords) {
    const std::string lump =
        std::string(80, '\0') + word_bytes(std::vector{6, 10, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  0,  //
                                                       0, 0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 1, -3, 99, 0,  //
                                                       7, 3,  4,  9, 0, 0, 0, 0});
    Formation expected{.backdrop = 7, .song = 2, .extra_backdrop_frames = 4, .backdrop_ticks = 9};
    expected.slots[0] = {5, {10, 20}};
    expected.slots[7] = {0, {-3, 99}};

    write_file("quest.for", lump);
    EXPECT_EQ(load_formation(1, FormationFile::Game), expected);
    // This has to come before the save, which creates for.tmp. Saving record 1 into a new file
    // must also fill record 0 with zeros, and an all-zero record loads as a default Formation.
    EXPECT_EQ(load_formation(1, FormationFile::WorkingCopy), Formation{});
    save_formation(expected, 1, FormationFile::WorkingCopy);
    EXPECT_EQ(read_file("for.tmp"), lump);
    for (const int absent : {0, 2}) EXPECT_EQ(load_formation(absent, FormationFile::Game), Formation{});
}

TEST_F(Formations, ASetIsTwentyFiveWordsAndThoseThatAreMissingAreEmpty) {
    std::vector<int> words(25);
    words[0] = 30;
    words[1] = 1;
    words[20] = 12;
    FormationSet expected{.frequency = 30};
    expected.formations[0] = 0;
    expected.formations[19] = 11;

    save_formation_set(expected, 0);
    EXPECT_EQ(read_file("quest.efs"), word_bytes(words));
    EXPECT_EQ(load_formation_set(0), expected);
    for (const int absent : {-1, 1, 254}) EXPECT_EQ(load_formation_set(absent), FormationSet{});
}

}  // namespace
}  // namespace zyr
