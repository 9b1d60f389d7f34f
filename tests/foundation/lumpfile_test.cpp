/*
 * Writes small archives byte by byte to game.rpg, unpacks, indexes or rebuilds them, and compares
 * the resulting files, return values and log text. One helper spells a single archive entry and
 * another unpacks a whole archive into a fresh "out" folder; both leave their files behind for
 * later checks in the same test. Several tests compare the log with its exact text, so checks that
 * expect an empty log come before the steps that cause complaints.
 */
#include "foundation/lumpfile.h"

#include <gmock/gmock.h>

#include "foundation/fileutil.h"
#include "foundation/lumpindex.h"
#include "foundation/ownfiles/removal.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// For data of fewer than 256 bytes.
std::string entry(const std::string& name, const std::string& data) {
    // The first zero ends the name, the next two are the high half of the size, and the last two
    // bytes are the low half, low byte first. Data of 256 bytes or more would lose its upper size
    // bits in the cast.
    return name + "\0\0\0"s + static_cast<char>(data.size()) + '\0' + data;
}

// Empties "out" first, so the list shows this extraction alone. game.rpg and "out" stay
// afterwards, and callers go on to read both.
std::vector<std::string> extracted_from(const std::string& archive, std::string_view mask = "") {
    write_file("game.rpg", archive);
    if (isdir("out")) killdir(OwnName("out"));
    makedir("out");
    unlumpfile("game.rpg", mask, "out");
    return findfiles("out");
}

TEST(Archive, SizesHaveTheirHighHalfFirstAndNamesComeOutInLowerCase) {
    const std::string big(66306, 'b');
    const std::string longest_name(50, 'n');
    // The high half is 0x0001 and the low half 0x0302, so the size is 65536 + 770 = 66306.
    EXPECT_THAT(extracted_from("BIG.Gen\0\x01\x00\x02\x03"s + big + entry(longest_name, "x") + entry("Z", "")),
                ElementsAre("big.gen", longest_name, "z"));
    EXPECT_EQ(read_file("out/big.gen"), big);
    EXPECT_EQ(log_text(), "");
}

// Bytes that differ from block to block, so that a block copied to the wrong place shows.
std::string numbered_bytes(std::size_t count, int seed) {
    std::string bytes(count, '\0');
    // The pattern repeats every 251 bytes, which does not divide a power-of-two block size: 4096
    // bytes further on it is 80 steps into its cycle. The seed sets the lumps apart.
    for (std::size_t index = 0; index < count; ++index) bytes[index] = static_cast<char>((index * 7 + seed) % 251);
    return bytes;
}

// A one-letter name takes 6 bytes of header, so the data of "b" begins at 6 + 4084 + 6 = 4096.
TEST(Archive, LumpsOfManyBlocksGoInAndComeOutWholeWhereverTheyStart) {
    // The first lump's entry ends where a page does, so that "b" starts on one and "c" does not.
    const std::string lumps[][2] = {
        {"a", numbered_bytes(4096 - 12, 1)}, {"b", numbered_bytes(600001, 2)}, {"c", numbered_bytes(600002, 3)}};
    makedir("in");
    std::vector<std::string> names;
    for (const auto& [name, data] : lumps) {
        write_file("in/" + name, data);
        names.push_back(name);
    }
    lumpfiles(names, "game.rpg", "in/");
    makedir("out");
    EXPECT_TRUE(unlump("game.rpg", "out"));
    for (const auto& [name, data] : lumps) EXPECT_EQ(read_file("out/" + name), data) << name;
    EXPECT_EQ(log_text(), "");
}

TEST(Archive, AnExactMaskStopsAfterItsLump) {
    const std::string archive = entry("A.X", "first") + entry("B.Y", "") + entry("A.X", "second") + entry("C.X", "");
    EXPECT_THAT(extracted_from(archive, "A.x"), ElementsAre("a.x"));
    EXPECT_EQ(read_file("out/a.x"), "first");
    // A wildcard reads on to the end, so the second a.x overwrites the first.
    EXPECT_THAT(extracted_from(archive, "*.X"), ElementsAre("a.x", "c.x"));
    EXPECT_EQ(read_file("out/a.x"), "second");
    EXPECT_TRUE(islumpfile("game.rpg", "?.Y"));
    EXPECT_FALSE(islumpfile("game.rpg", "*.z"));
}

TEST(Archive, ACorruptEntryEndsTheExtraction) {
    // The last size has 0x8000 as its high half, which is 2147483648 and too large for a signed
    // 32-bit number. The source size of 30 is 11 bytes for "before", 8 for the bad entry and 11
    // for "after".
    const std::pair<std::string, std::string> cases[] = {
        {entry(std::string(51, 'n'), ""), "corrupt lump file game.rpg : lump name too long"},
        {entry("A B", ""), "corrupt lump file game.rpg : unallowable lump name 'a b'"},
        {entry("../up", ""), "unallowable lump name '../up'"},
        {entry("..", ""), "unlumpfile(game.rpg): out/.. not writeable"},
        {"big\0\x00\x80\x00\x00"s, "game.rpg: corrupt lump size 2147483648 exceeds source size 30"},
    };
    for (const auto& [bad_entry, complaint] : cases) {
        EXPECT_THAT(extracted_from(entry("before", "") + bad_entry + entry("after", "x")), ElementsAre("before"));
        EXPECT_THAT(log_text(), HasSubstr(complaint));
    }
}

TEST(Archive, OneThatIsCutOffGivesOnlyWhatIsThere) {
    EXPECT_THAT(extracted_from(""), IsEmpty());
    // A tail that ends before its size begins is dropped without a word here, though unlump
    // returns false for it and indexlumpfile logs it as garbage.
    EXPECT_THAT(extracted_from(entry("a", "") + "name\0"s), ElementsAre("a"));
    EXPECT_EQ(log_text(), "");

    const std::string whole = entry("a", "") + entry("b", "123456");
    // Ten bytes are the 6 of "a", then the name of "b", its zero and only half of its size, so no
    // file is made for "b". A cut within the data still leaves the bytes that were there.
    EXPECT_THAT(extracted_from(whole.substr(0, 10)), ElementsAre("a"));
    EXPECT_THAT(log_text(), HasSubstr("lump 'b' is cut off"));
    EXPECT_THAT(extracted_from(whole.substr(0, whole.size() - 2)), ElementsAre("a", "b"));
    EXPECT_EQ(read_file("out/b"), "1234");
}

TEST(Archive, UnlumpingTellsWhetherTheWholeArchiveWasThere) {
    const std::string whole = entry("a", "") + entry("b", "123456");
    const std::pair<std::string, bool> cases[] = {
        {whole, true},
        {"", true},
        {whole.substr(0, whole.size() - 2), false},
        {whole + "name\0"s, false},
        {entry("A B", ""), false},
    };
    makedir("out");
    for (const auto& [archive, whole_archive] : cases) {
        write_file("game.rpg", archive);
        EXPECT_EQ(unlump("game.rpg", "out"), whole_archive) << archive;
    }
    EXPECT_FALSE(unlump("missing.rpg", "out"));
}

TEST(Archive, Masks) {
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    };
    // A star with text after it must take at least one character: in "xab" the first star takes
    // "x" and nothing is left for the second. Stars at the end may match nothing.
    constexpr Case Cases[] = {
        {"any", "", true},      {"a.gen", "*.gen", true}, {".gen", "*.gen", false}, {"a.gen.gen", "*.gen", true},
        {"ab", "a*b", false},   {"axb", "a*b", true},     {"a", "a**", true},       {"a.gens", "*.gen", false},
        {"abc", "a?c", true},   {"ac", "a?c", false},     {"abc", "ab", false},     {"A", "a", false},
        {"xaxb", "*a*b", true}, {"xab", "*a*b", false},
    };
    for (const Case& each : Cases) EXPECT_EQ(matchmask(each.name, each.mask), each.matches) << each.name << each.mask;
}

TEST(Archive, CopylumpTakesFromAnArchiveOrAFolder) {
    write_file("game.rpg", entry("PACKED", "1"));
    makedir("game.rpgdir");
    write_file("game.rpgdir/loose", "2");
    makedir("out");
    copylump("game.rpg", "packed", "out");
    copylump("game.rpg", "missing", "out");
    copylump("game.rpgdir", "loose", "out/");
    copylump("game.rpgdir", "missing", "out", true);
    EXPECT_THAT(findfiles("out"), ElementsAre("loose", "packed"));
    EXPECT_EQ(log_text(), "");

    copylump("nothing.rpg", "packed", "out");
    EXPECT_THAT(log_text(), HasSubstr("unlumpfile: nothing.rpg not readable"));
}

TEST(Archive, TheWriterOrdersItsLumpsAndPassesOverBadOnes) {
    std::vector<std::string> names = {"a.gen", "old.TMP", "archinym.lmp", "bad name", "Browse.txt", "missing"};
    makedir("in");
    for (const char* name : {"a.gen", "old.TMP", "archinym.lmp", "Browse.txt"}) write_file("in/"s + name, name);
    fixlumporder(names);
    lumpfiles(names, "game.rpg", "in/");
    // Each file holds its own name as spelt on disk, which shows that the upper-case archive names
    // still found their files. old.TMP is left out without a log line.
    EXPECT_EQ(read_file("game.rpg"),
              entry("BROWSE.TXT", "Browse.txt") + entry("ARCHINYM.LMP", "archinym.lmp") + entry("A.GEN", "a.gen"));
    EXPECT_EQ(log_text(), "lumpfiles: bad lump name 'BAD NAME'\nfailed to open in/MISSING for lumping\n");
}

TEST(LumpIndex, StreamsStayInsideTheirLumpWhereverItLies) {
    extracted_from(entry("FIRST", "-") + entry("SONG", "0123456789") + entry("LAST", "-"));
    // The same three lumps are reached through the archive, twice, and through the unpacked
    // folder.
    for (const auto& index : {indexlumpfile("game.rpg"), indexlumpfile("game.rpg", false), indexunlumpeddir("out")}) {
        EXPECT_EQ(index->lumps.numitems, 3);
        EXPECT_EQ(lumpindex_findlump(*index, "none"), nullptr);
        Lump* song = lumpindex_findlump(*index, "Song");
        ASSERT_NE(song, nullptr);

        const FileWrapperPtr stream = filewrapper_open(*song);
        // Seeks are clamped to the lump, here 0 to 10, instead of failing.
        EXPECT_EQ(filewrapper_seek(*stream, 10, SeekFrom::End), 10);
        EXPECT_EQ(filewrapper_seek(*stream, -99, SeekFrom::Current), 0);
        EXPECT_EQ(filewrapper_seek(*stream, -5, SeekFrom::End), 5);
        std::string bytes = "........";
        // Asks for 4 items of 2 bytes with 5 bytes left: the result counts the 2 whole items, but
        // the odd fifth byte is copied too and the position moves to 10.
        EXPECT_EQ(filewrapper_read(*stream, bytes.data(), 2, 4), 2);
        EXPECT_EQ(bytes, "56789...");
        EXPECT_EQ(stream->pos, 10);

        // For the folder index the lump already is out/song, so source and destination are one
        // file and its bytes must survive.
        EXPECT_TRUE(lump_unlumpfile(song, "out"));
        EXPECT_EQ(read_file("out/song"), "0123456789");
        EXPECT_FALSE(lump_unlumpfile(song, "nowhere"));
    }
}

TEST(LumpIndex, ReportsWhatItCannotRead) {
    EXPECT_EQ(indexlumpfile("none.rpg"), nullptr);
    write_file("game.rpg", entry("a", "1") + "name\0"s);
    // The broken tail costs only itself; the lump before it stays in the index.
    EXPECT_EQ(indexlumpfile("game.rpg")->lumps.numitems, 1);
    EXPECT_EQ(lump_read(nullptr, 0, {}), 0);
    EXPECT_EQ(log_text(),
              "indexlumpfile: could not read none.rpg\ncorrupt lump file game.rpg : garbage\nNull lump error\n");
}

}  // namespace
}  // namespace zyr
