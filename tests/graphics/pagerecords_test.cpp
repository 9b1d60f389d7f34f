/*
 * Stores and loads fixed-size records through the target last named to setpicstuf, either a buffer
 * of words or a page. The record number times the size gives the place in the file, and expected
 * files are spelled out byte by byte.
 */
#include "graphics/pagerecords.h"

#include <gmock/gmock.h>

#include "foundation/file.h"
#include "graphics/pictures.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

TEST(PageRecords, WordsAreSignedAndAnOddByteStandsAlone) {
    std::vector<int> words = {0x1234, -1, 0x77EE, 99};
    setpicstuf(words, 5);
    storeset("records", 1);
    // Five bytes make two words, low byte first, and the low byte of a third. Record 1 starts at
    // byte 5, so the gap before it is filled with zeros.
    EXPECT_EQ(read_file("records"), "\0\0\0\0\0\x34\x12\xFF\xFF\xEE"s);

    loadset("records", 2);
    EXPECT_THAT(words, ElementsAre(0, 0, 0, 99));
    loadset("records", 1);
    loadset("missing", 0);
    loadset("records", -1);
    EXPECT_THAT(words, ElementsAre(4660, -1, 0xEE, 99));
    EXPECT_EQ(log_text(), "loadset: attempt to read index -1 of \"records\"\n");
}

TEST(PageRecords, ARecordLargerThanTheBufferKeepsItsRest) {
    write_file("records", "aabbccdd");
    std::vector<int> words(1);
    setpicstuf(words, 4);
    loadset("records", 1);
    // One word holds only two of the four bytes, so "bb" stays in the file.
    storeset("records", 0);
    EXPECT_EQ(read_file("records"), "ccbbccdd");
}

TEST(PageRecords, APageIsFilledRowByRowUpToItsEnd) {
    write_file("records", "\1\2\3\4\5");
    const Canvas canvas(3, 3);
    setpicstuf({}, 5, canvas.page);
    loadset("records", 0, 0);
    // From row 2 only three bytes fit; 4 and 5 are dropped.
    loadset("records", 0, 2);
    EXPECT_EQ(canvas.rows(), (Rows{"123", "45.", "123"}));
    storeset("records", 0, 1);
    EXPECT_EQ(read_file("records"), "\4\5\0\1\2"s);
}

TEST(PageRecords, AFailedWriteIsLogged) {
    setpicstuf({}, 2);
    storeset("nowhere/records", 0);
    EXPECT_THAT(log_text(), testing::HasSubstr("nowhere/records"));
}

}  // namespace
}  // namespace zyr
