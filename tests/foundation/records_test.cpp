/*
 * Checks storage of 16-bit little-endian words held in int arrays: whole records, single fields in
 * a file, strings and bits packed into words, and images with a seven-byte header. A test usually
 * writes through one call and compares the raw bytes, or lays the bytes down by hand and reads
 * them back, so that an error made alike in writing and reading still shows. Arrays are filled
 * beforehand with values such as 9 or 0x7777, which reveal the elements that a call leaves alone.
 */
#include "foundation/records.h"

#include <gmock/gmock.h>

#include "support/testfiles.h"

namespace zyr {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Optional;
using Words = std::vector<int>;

TEST(Records, WordsAreCutWhenStoredAndSignExtendedWhenLoaded) {
    // Record 3 of two words starts at byte 3 * 2 * 2 = 12, and the gap before it is filled with
    // zeros. 70000 is 0x11170, of which the low 16 bits, 0x1170, are kept.
    EXPECT_TRUE(storerecord(Words{0xFFFF, 70000}, "f", 2, 3));
    EXPECT_EQ(contents_of("f"), std::string(12, '\0') + hex_bytes("FF FF 70 11"));
    Words record(3, 9);
    EXPECT_TRUE(loadrecord(record, "f", 2, 3));
    EXPECT_THAT(record, ElementsAre(-1, 0x1170, 9));
}

TEST(Records, AWalkThroughAFileStopsBeforeAPartialRecord) {
    make_file("f", word_bytes({1, 2, 3, 4, 5}));
    File file = open_file("f");
    Words record(2);
    EXPECT_TRUE(loadrecord(record, file, 2));
    EXPECT_TRUE(loadrecord(record, file, 2));
    // One word of the third record is there, so the load fails, keeps the array as it was and
    // leaves the file position before that word, where readshort then finds the 5.
    EXPECT_FALSE(loadrecord(record, file, 2));
    EXPECT_THAT(record, ElementsAre(3, 4));
    EXPECT_EQ(readshort(file), 5);
    EXPECT_EQ(log_text(), "");
}

TEST(Records, AMissingFileZeroesTheRecord) {
    Words record(3, 9);
    // The last argument silences the message: the log below holds a line for record 4 from the
    // second load alone.
    EXPECT_FALSE(loadrecord(record, "missing", 2, 4, false));
    EXPECT_THAT(record, ElementsAre(0, 0, 9));
    loadrecord(record, "missing", 2, 4);
    EXPECT_FALSE(storerecord(record, "missing/f", 2));
    EXPECT_EQ(log_text(), "File not found loading record 4 from missing\ncould not write record to missing/f\n");
}

// Words that the array lacks are stored as zeros, and words for which it has no room are dropped
// on loading. Both calls log this, and the load still succeeds.
TEST(Records, AShortBufferIsLoggedAndServedAsFarAsItGoes) {
    Words record{7};
    storerecord(record, "f", 3);
    EXPECT_EQ(contents_of("f"), word_bytes({7, 0, 0}));
    EXPECT_TRUE(loadrecord(record, "f", 3));
    EXPECT_EQ(log_text(),
              "storerecord: array has only 1 elements, record is 3 ints\n"
              "loadrecord: 3 ints will not fit in 1 element array\n");
}

TEST(Records, BadIndicesAndSizesTouchNothing) {
    make_file("f", word_bytes({1, 2}));
    Words record{9};
    EXPECT_FALSE(loadrecord(record, "f", 1, -2));
    EXPECT_FALSE(storerecord(record, "f", 1, -2));
    EXPECT_FALSE(storerecord(record, "f", -1));
    EXPECT_FALSE(compare_files_by_record("f", "f", 0));
    EXPECT_THAT(record, ElementsAre(9));
    EXPECT_EQ(contents_of("f"), word_bytes({1, 2}));
    EXPECT_THAT(log_text(), HasSubstr("loadrecord: bad record index -2"));
}

TEST(Records, FilesAreComparedRecordByRecord) {
    using enum RecordDifference;
    make_file("short", word_bytes({1, 2, 3, 4, 5}));
    make_file("long", word_bytes({1, 2, 3, 0, 5, 6}));
    // The lone 5 that ends the short file is no whole record, so the third record counts as being
    // in the long file only.
    EXPECT_THAT(compare_files_by_record("short", "long", 2), Optional(ElementsAre(Same, Different, OnlyInRight)));
    // A zero in the last argument leaves that word out of the comparison: {3, 0} and {3, 4} differ
    // in their second word only, and so are the same here.
    EXPECT_THAT(compare_files_by_record("long", "short", 2, Words{1, 0}),
                Optional(ElementsAre(Same, Same, OnlyInLeft)));
    EXPECT_FALSE(compare_files_by_record("short", "missing", 2));
}

TEST(Fields, PositionsCountFromOne) {
    writeshort("f", 2, -2);
    File file = open_file("f", OpenMode::ReadWrite);
    writebyte(file, 0x180, 1);
    // Position 0 means where the file stands: just after the byte written at position 1, thus at
    // the FE FF.
    EXPECT_EQ(readshort(file, 0), -2);
    // Here the position comes before the value, unlike in writebyte. A negative position writes
    // nothing.
    writeshort(file, -2, 5);
    EXPECT_EQ(readbyte(file, 1), 0x80);
    EXPECT_EQ(contents_of("f"), hex_bytes("80 FE FF"));
}

TEST(Fields, StringFieldsHaveAFixedSize) {
    File file = open_file("f", OpenMode::ReadWrite);
    writevstr(file, 3,
              "\xE9"
              "bcde");
    writebytestr(file, 3, "x");
    EXPECT_EQ(contents_of("f"), hex_bytes("03 00 E9 00 62 00 63 00  01 00 78 00 00"));

    make_file("f", word_bytes({40, 'a', 0x100 + 'b', -1, 'c', 'd', 3, 'e'}));
    file = open_file("f");
    // The stated length 40 is limited to the field's 2 characters, each the low byte of its word.
    // The next length, -1, gives an empty string, but its 2 characters are still passed over, or
    // the last read would not start at the 3.
    EXPECT_EQ(readvstr(file, 2), "ab");
    EXPECT_EQ(readvstr(file, 2), "");
    // Three of the field's four bytes are wanted and the file ends after two, so the third is
    // zero.
    EXPECT_EQ(readbytestr(file, 4), hex_bytes("65 00 00"));
}

TEST(Fields, TextIsPackedLowByteFirst) {
    Words words(3, 0x7777);
    str2array("\xC1\x41\xC2\x42", words, 1);
    // Byte 0 keeps its 0x77, but the byte after the text is cleared, which makes the last word
    // 0x42 and not 0x7742.
    EXPECT_THAT(words, ElementsAre(0xC177 - 0x10000, 0xC241 - 0x10000, 0x42));
    EXPECT_EQ(array2str(words, 1, 4), "\xC1\x41\xC2\x42");
    EXPECT_EQ(log_text(), "");

    // The bytes that fit are still stored: "a" would fall before the array and "h" after it, so
    // "f" and "g" land in bytes 4 and 5.
    str2array("abcdefgh", words, -1);
    EXPECT_EQ(array2str(words, 4, 3), hex_bytes("66 67 00"));
    EXPECT_THAT(log_text(), HasSubstr("str2array: 8 bytes at offset -1 do not fit"));
}

TEST(Fields, BitsAreSixteenToAWord) {
    Words words{0, 0, 0xF, 0};
    // Bit 17 counted from word 2 is bit 1 of word 3, the same as bit 49 counted from word 0.
    setbit(words, 2, 17, true);
    setbit(words, 2, 0, false);
    EXPECT_TRUE(readbit(words, 0, 49));

    setbit(words, 2, 32, true);
    setbit(words, -1, 0, true);
    // A negative bit is refused, though counting back from word 3 would reach a word inside the
    // array.
    EXPECT_FALSE(readbit(words, 3, -1));
    EXPECT_THAT(words, ElementsAre(0, 0, 0xE, 2));
    EXPECT_EQ(log_text(),
              "setbit overflow: ub 3, w 2, b 32, v 1\nsetbit overflow: ub 3, w -1, b 0, v 1\n"
              "readbit overflow: ub 3, w 3, b -1\n");
}

TEST(BsaveImages, AreAHeaderAndWords) {
    xbsave("f", Words{-1, 2}, 1000);
    EXPECT_EQ(contents_of("f"), hex_bytes("FD 99 99 00 00 E8 03 FF FF 02 00") + std::string(996, '\0'));
    // The length counts bytes, so 3 cuts the second word, 0x203, after its low byte.
    xbsave("f", Words{1, 0x203, 4}, 3);
    EXPECT_EQ(contents_of("f"), hex_bytes("FD 99 99 00 00 03 00 01 00 03"));
}

TEST(BsaveImages, TheStatedLengthDecidesHowManyWordsAreLoaded) {
    // The rows fit a last index of length / 2 - 1 with halves rounded to the even number: 3 gives
    // 0.5, so index 0 and one word; 5 gives 1.5, so index 2 and three words. Words past the file's
    // data become 0, and the array's size is the upper limit.
    const std::pair<int, Words> cases[] = {{2, {-1, 9, 9, 9}}, {3, {-1, 9, 9, 9}},    {5, {-1, 2, 0, 9}},
                                           {0, {9, 9, 9, 9}},  {1000, {-1, 2, 0, 0}}, {-2, {9, 9, 9, 9}}};
    for (const auto& [length, loaded] : cases) {
        make_file("f", "\xFD" + word_bytes({0, 0, length, -1, 2}));
        Words words(4, 9);
        xbload("f", words, "unused");
        EXPECT_EQ(words, loaded) << length;
    }
}

TEST(BsaveImages, AMissingOrForeignFileIsFatal) {
    // Turns the exit into an exception that the test can catch, for as long as this object lives.
    const auto no_exit = throw_on_exit();
    make_file("foreign", "not an image");
    EXPECT_THROW(xbload("missing", {}, "no data"), ProgramExit);
    EXPECT_THROW(xbload("foreign", {}, "bad data"), ProgramExit);
    EXPECT_EQ(log_text(), "error: no data\nerror: bad data\n");
}

}  // namespace
}  // namespace zyr
