// Record sizes, fix bits, lump names and the encodings inside records.
#include <filesystem>

#include "gamedata/barelumps.h"
#include "gamedata/binsize.h"
#include "gamedata/lumpnames.h"
#include "gamedata/wordbuffer.h"

namespace zyr {
namespace {

using Formats = BareLumps;

// Ten words and a stray byte reach only to id 9, so the hero size falls back to 636. dimbinsize
// gives the last word index of the longer of the recorded and the current record: 858 / 2 - 1 =
// 428 for heroes, and 80 / 2 - 1 = 39 for maps.
TEST_F(Formats, ASizeThatIsNotRecordedIsThatOfTheFirstFormat) {
    make_file("binsize.bin", word_bytes(numbered(10, 100)) + "x");
    EXPECT_EQ(getbinsize(BinsizeId::Npc), 109);
    EXPECT_EQ(getbinsize(BinsizeId::Hero), 636);
    EXPECT_EQ(dimbinsize(BinsizeId::Hero), 428);

    setbinsize(BinsizeId::Map, 80);
    EXPECT_EQ(dimbinsize(BinsizeId::Map), 39);
    EXPECT_EQ(getbinsize(BinsizeId::Npc), 109);
}

TEST_F(Formats, ShortRecordsEndInZerosAndNonsenseSizesHaveNoRecords) {
    make_file("quest.map", word_bytes(numbered(40, 1)));
    // 40 bytes are 20 words, so record 1 holds 21 to 40 and the rest of the 32 words is zero.
    setbinsize(BinsizeId::Map, 40);
    const std::vector<int> second = load_sized_record("quest.map", BinsizeId::Map, 1);
    EXPECT_THAT(ints(second.size(), second[0], second[19], second[20]), ElementsAre(32, 21, 40, 0));

    // Such a size is reported as it was recorded, but loading gives a blank record and storing
    // writes nothing, as the unchanged file shows at the end.
    for (const int size : {0, -40, 41, 2}) {
        setbinsize(BinsizeId::Map, size);
        EXPECT_EQ(getbinsize(BinsizeId::Map), size);
        EXPECT_EQ(load_sized_record("quest.map", BinsizeId::Map, 0), std::vector<int>(32));
        store_sized_record(second, "quest.map", BinsizeId::Map, 0);
    }
    EXPECT_EQ(contents_of("quest.map"), word_bytes(numbered(40, 1)));
}

TEST_F(Formats, FixBitsGrowTheirFileAndLeaveTheirNeighbours) {
    // 0x81 has bits 0 and 7 set. Clearing AttackItems takes bit 0 and leaves 0x80, while setting
    // NumElements, bit 20, lengthens the file to three bytes with a zero between.
    make_file("fixbits.bin", hex_bytes("81"));
    EXPECT_FALSE(getfixbit(FixBit::NumElements));
    setfixbit(FixBit::NumElements, true);
    setfixbit(FixBit::AttackItems, false);
    EXPECT_EQ(contents_of("fixbits.bin"), hex_bytes("80 00 10"));
    EXPECT_TRUE(getfixbit(FixBit::NumElements));

    std::filesystem::remove("fixbits.bin");
    EXPECT_FALSE(getfixbit(FixBit::BlankDoorLinks));
    EXPECT_EQ(take_log(), "");

    workingdir = "nowhere";
    // The guard turns a program exit into an exception, so it has to stay in scope during the
    // call.
    const auto exit_throws = throw_on_exit();
    EXPECT_THROW(setfixbit(FixBit::MaxLevel, true), ProgramExit);
    EXPECT_THAT(take_log(), HasSubstr("Impossible to upgrade game: Could not write nowhere/fixbits.bin"));
}

TEST_F(Formats, MapLumpsLoseThePrefixFromMap100) {
    EXPECT_EQ(maplumpname(0, MapLump::Zones), "./quest.z00");
    EXPECT_EQ(maplumpname(99, MapLump::Tiles), "./quest.t99");
    EXPECT_EQ(maplumpname(100, MapLump::Tiles), "./100.t");
}

TEST_F(Formats, AnArchinymThatCouldLeaveTheFolderCountsAsMissing) {
    EXPECT_EQ(readarchinym(".", "games/My Quest.RPG"), "my quest");
    make_file("archinym.lmp", "SAGA\r\nversion\r\n");
    EXPECT_EQ(readarchinym(".", "quest.rpg"), "saga");

    // A slash, a backslash, a zero byte and an empty line each make the lump unusable, and the
    // name is then taken from the path, trailing slash or not.
    for (const std::string& line : {std::string("../../x"), std::string("a\\b"), "a" + zeros(1), std::string()}) {
        make_file("archinym.lmp", line + "\r\n");
        EXPECT_EQ(readarchinym(".", "games/quest.rpgdir/"), "quest");
        EXPECT_THAT(take_log(), HasSubstr("does not begin with a usable name"));
    }
}

TEST_F(Formats, TheDisplayNameFallsBackWhenItIsMissingOrEmpty) {
    EXPECT_EQ(getdisplayname("none"), "none");
    make_file("browse.txt", zeros(80));
    EXPECT_EQ(getdisplayname("none"), "none");
    // A recorded length of 500 is cut to the 38 characters that the field holds.
    make_file("browse.txt", word_bytes({500}) + std::string(78, 'n'));
    EXPECT_EQ(getdisplayname("none"), std::string(38, 'n'));
}

TEST(WordBuffers, PackedStrings) {
    std::vector<int> words(5, -1);
    // Five characters round up to three words, so words 1 to 3 are written and the last keeps its
    // -1.
    writebinstring("abc", words, 0, 5);
    EXPECT_THAT(words, ElementsAre(3, 0x6261, 0x63, 0, -1));
    // The text is cut to four characters. 0xE9E9 is stored as a signed word, 59881 - 65536 =
    // -0x1617.
    writebinstring("ab\xE9\xE9xyz", words, 0, 4);
    EXPECT_THAT(words, ElementsAre(4, 0x6261, -0x1617, 0, -1));
    EXPECT_EQ(readbinstring(words, 0, 3), "ab\xE9");
    // The buffer ends before the third character, which reads as zero, so the length still holds.
    EXPECT_EQ(readbinstring(std::vector<std::int16_t>{3, 0x6261}, 0, 9), std::string("ab\0", 3));
    EXPECT_EQ(readbinstring(words, 4, 9), "");
}

TEST(WordBuffers, StringsOfOneCharacterToAWord) {
    // 300 does not fit in a byte and is left out.
    EXPECT_EQ(readbadbinstring(std::vector{3, 72, 300, 105}, 0, 10), "Hi");
    std::vector<int> words(6, -1);
    // The last argument leaves one word between the length and the text untouched.
    writebadbinstring("\xE9", words, 0, 3, 1);
    EXPECT_THAT(words, ElementsAre(1, -1, 0xE9, 0, 0, -1));
}

TEST(WordBuffers, AScriptStringEndsWithItsCode) {
    // Four characters fit in each number, lowest byte first. The length of 5 keeps only the "e" of
    // the second; a length past the end stops with the data.
    EXPECT_EQ(read32bitstring(std::vector{5, 0x64636261, 0x7A7A7A65}), "abcde");
    EXPECT_EQ(read32bitstring(std::vector{2000000000, 0x64636261}), "abcd");
    EXPECT_EQ(read32bitstring(std::vector{-1, 0x64636261}), "");
}

TEST(WordBuffers, FloatsAreTwoSignExtendedHalves) {
    std::vector<int> words(2);
    sersingle(words, 0, -1.5F);
    EXPECT_THAT(words, ElementsAre(0, -16448));
    // The low half of 0.12 is 0xC28F, negative as a signed word. Its sign must not leak into the
    // high half when the two are joined.
    sersingle(words, 0, 0.12F);
    EXPECT_LT(words[0], 0);
    EXPECT_EQ(desersingle(words, 0), 0.12F);
}

}  // namespace
}  // namespace zyr
