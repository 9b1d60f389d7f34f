#include "upgrade/password.h"

#include <gmock/gmock.h>

#include <climits>

#include "foundation/records.h"
#include "gamedata/general.h"
#include "support/testfiles.h"
#include "support/testscreen.h"

namespace zyr {
namespace {

using state::gen;

// Each test starts from general data of zeros, and puts back what was there.
class Password : public testing::Test {
    ScopedValue<decltype(gen)> gen_{gen, {}};
};

TEST_F(Password, TheFirstFormIsShiftedWords) {
    gen = {{0, 0, 0, 0, 0, 'a' + 200 - 256, 999, 'b' + 200 - 256}};
    gen[Gen::Password1Rotation] = 200;
    gen[Gen::Password1Length] = 3;
    EXPECT_EQ(getpassword(), "ab");

    gen[Gen::Password1Length] = INT_MAX;
    EXPECT_THAT(read_pw1_password(), testing::StartsWith("ab"));
}

TEST_F(Password, TheSecondFormIsScatteredBitsAndIsWipedByTheUpgrade) {
    TestScreen screen;
    gen = {};
    gen[Gen::Version] = 3;
    gen[Gen::Password2Bits] = 0b10;
    gen[Gen::Password2Rotation] = 1;
    gen[Gen::Password2LastBit] = 7;
    for (int bit = 0; bit < 8; ++bit) gen[to_int(Gen::Password2BitNumbers) + bit] = ('q' + 1) >> bit & 1;
    EXPECT_TRUE(checkpassword("q"));

    upgrade_password();
    EXPECT_TRUE(checkpassword("q"));
    EXPECT_FALSE(checkpassword("r"));
    EXPECT_THAT(std::span(gen).subspan(to_int(Gen::Password2Bits)), testing::Each(0));
}

TEST_F(Password, TheThirdFormLosesItsFillerAndThenItsText) {
    TestScreen screen;
    gen[Gen::PasswordVersion] = 256;
    gen[Gen::Password3Rotation] = 1;
    str2array("t\2fd\3sfu\1\1\1\1\1\1\1\1\1", gen, 14);
    EXPECT_EQ(getpassword(), "secret");

    upgrade_password();
    EXPECT_TRUE(checkpassword("secret"));
    EXPECT_NE(read_pw3_password(), "tfdsfu");
}

TEST_F(Password, EveryHashHasAPassword) {
    EXPECT_EQ(generatepassword(0), "");
    for (int hash = 512; hash < 1024; ++hash) ASSERT_EQ(passwordhash(generatepassword(hash)), hash);
}

}  // namespace
}  // namespace zyr
