/*
 * Checks how documents are stored on disk, from the variable-length integers and the buffered file
 * up to whole documents. Some tests save a generated tree and load it again; others assemble the
 * file from bytes, so that a chosen field can be damaged. Loading is tried both with children read
 * at once and with children left in the file until they are needed, because damage then surfaces
 * at different moments. The last tests require that a failed save leaves the previous file as it
 * was.
 */
#include "foundation/reloadfile.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <climits>
#include <csignal>

#include "foundation/fileutil.h"
#include "foundation/reloadext.h"
#include "foundation/reloadformat.h"
#include "foundation/vli.h"
#include "support/testfiles.h"

namespace zyr::reload {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;

// OptNone leaves children in the file until something asks for them; OptNoDelay reads the whole
// tree during the load.
constexpr LoadOptions BothWays[] = {LoadOptions::OptNone, LoadOptions::OptNoDelay};

// `fields` are the name, type, value and child count; `children` are whole records.
std::string record(const std::string& fields, const std::string& children = "") {
    // The size in front counts the fields and the children but not its own four bytes. A leaf of
    // three field bytes is therefore stored as 3 0 0 0 and those bytes, seven in all.
    std::string bytes;
    append_le<std::uint32_t>(bytes, fields.size() + children.size());
    return bytes + fields + children;
}

std::string document(const std::string& root, const std::string& names = "\1\1a") {
    // After the magic come the version, 1, and the header size as four bytes, lowest first; octal
    // 15 is 13.
    std::string bytes = "RELD\1\15\0\0\0"s;
    // The names follow the root record, so their offset is the header size plus the root's length.
    // With a seven-byte root it is 13 + 7 = 20.
    append_le<std::uint32_t>(bytes, HeaderSize + root.size());
    return bytes + root + names;
}

DocPtr load(const std::string& bytes, LoadOptions options) {
    write_file("doc.reld", bytes);
    return loaddocument("doc.reld", options);
}

std::string bytes_of(Doc& doc) {
    // The saved file stays behind as out.reld, and several tests load it from there after calling
    // this helper.
    EXPECT_TRUE(serializebin("out.reld", doc));
    return read_file("out.reld").value_or("");
}

DocPtr sample(int branches) {
    DocPtr doc = createdocument("root");
    for (int index = 0; index < branches; ++index) {
        Node* branch = appendchildnode(doc->root, "branch", index * 99991);
        // The text holds a zero byte and varies in length. Branch 500, present only in samples of
        // more than 500 branches, has one far longer than the rest.
        appendchildnode(branch, "text", "a\0b"s + std::string(index == 500 ? 70000 : index % 40, 'c'));
        appendchildnode(appendchildnode(branch, "null"), "float", index / 3.0);
    }
    return doc;
}

TEST(Vli, IsSignAndMagnitudeWithSixBitsFirst) {
    // The first byte holds a continuation bit, a sign bit and six bits of the magnitude; later
    // bytes hold a continuation bit and seven more. 300 leaves 44 in the first six bits, so the
    // byte is 0x80 + 0x2C = 0xAC, and the remaining 300 / 64 = 4 follows. For -5 the sign bit 0x40
    // is added to 5, giving 0x45.
    const std::pair<int, std::string> cases[] = {
        {0, "\0"s},
        {63, "\x3F"},
        {64, "\x80\x01"},
        {300, "\xAC\x04"},
        {-5, "\x45"},
        {8192, "\x80\x80\x01"},
        {INT_MAX, "\xBF\xFF\xFF\xFF\x0F"},
    };
    for (const auto& [value, bytes] : cases) {
        File file = open_file("vli", OpenMode::Write);
        writevli(file, value);
        EXPECT_EQ(read_file("vli"), bytes);
        file = open_file("vli");
        EXPECT_EQ(readvli(file), value);
    }
    // 0xAC announces another byte that is not there. The result is then 0 and not the 44 read so
    // far.
    write_file("vli", "\xAC");
    File cut_off = open_file("vli");
    EXPECT_EQ(readvli(cut_off), 0);
}

TEST(BufferedFile, EveryByteLandsWhereItWasWritten) {
    // Inside, behind, across the start of, beyond and larger than the window.
    const std::pair<int, int> writes[] = {{0, 60000},  {10, 4},        {60000, 9000}, {20, 4},     {59998, 4},
                                          {69000, 10}, {200000, 1},    {100, 70000},  {199990, 5}, {200001, 65536},
                                          {265537, 1}, {265530, 2000}, {0, 1}};
    BufferedFile file = *buffered_open("file");
    std::string expected;
    char fill = 'a';
    for (const auto& [offset, count] : writes) {
        buffered_seek(file, offset);
        // A new letter for each write makes a block that landed in the wrong place, or was
        // overwritten by stale data, visible in the result.
        buffered_write(file, std::string(count, ++fill));
        // Growing pads with zero bytes, which is what a seek past the end must leave in the file
        // too. It has to come before replace, which throws if the offset lies beyond the end.
        expected.resize(std::max<std::size_t>(expected.size(), offset + count));
        expected.replace(offset, count, count, fill);
    }
    EXPECT_TRUE(buffered_close(file));
    // Comparing inside EXPECT_TRUE keeps hundreds of thousands of bytes out of a failure message.
    EXPECT_TRUE(read_file("file") == expected);
}

TEST(DocumentFile, ValuesTakeTheSmallestCode) {
    const DocPtr doc = createdocument("a");
    // The provisional child is not saved: the record below has a child count of 0.
    markprovisional(appendchildnode(doc->root, "a"));
    EXPECT_EQ(bytes_of(*doc), "RELD\x01\x0D\0\0\0\x14\0\0\0\x03\0\0\0\x01\0\0\x01\x01\x61"s);

    const auto expect_stored_as = [&](const auto& value, const std::string& bytes) {
        setcontent(doc->root, value);
        // The record holds name 1, the type code with its value, and a child count of 0. Names are
        // numbered from 1 in the file, so 1 is the "a" of the table.
        EXPECT_EQ(bytes_of(*doc), document(record("\1" + bytes + '\0')));
        EXPECT_TRUE(comparenodes(doc->root, loaddocument("out.reld")->root));
    };
    expect_stored_as(127, "\1\x7F");
    expect_stored_as(-128, "\1\x80");
    // Stored integers are signed, so one byte reaches only from -128 to 127, and 200 already takes
    // two.
    expect_stored_as(200, "\2\xC8\0"s);
    expect_stored_as(-129, "\2\x7F\xFF");
    expect_stored_as(INT_MIN, "\3\0\0\0\x80"s);
    expect_stored_as(std::int64_t{1} << 31, "\4\0\0\0\x80\0\0\0\0"s);
    expect_stored_as(1.0, "\5\0\0\0\0\0\0\xF0\x3F"s);
    expect_stored_as("x\0y"s, "\6\3x\0y"s);
}

TEST(DocumentFile, ALargeLazyDocumentIsWrittenOverItsOwnFileUnchanged) {
    const DocPtr original = sample(3000);
    const std::string bytes = bytes_of(*original);
    // The file must be larger than several windows, or loading and saving could work without the
    // window moving.
    ASSERT_GT(bytes.size(), 3 * BufferedFile::WindowSize);
    EXPECT_TRUE(comparenodes(original->root, loaddocument("out.reld", LoadOptions::OptNoDelay)->root));

    const DocPtr lazy = loaddocument("out.reld");
    EXPECT_EQ(lazy->root->numchildren, 3000);
    // The count is known from the record before the children are read, so a null children pointer
    // does not mean that the node is a leaf.
    EXPECT_EQ(lazy->root->children, nullptr);
    // Looking up a branch reads the root's children, but their own children stay in the file.
    EXPECT_EQ(getchildbyname(lazy->root, "branch")->children, nullptr);
    // The document still draws its unread children from the file that this save replaces, so the
    // old contents must stay readable until the new ones are complete.
    EXPECT_TRUE(bytes_of(*lazy) == bytes);
    EXPECT_FALSE(isfile("out.reld.tmp"));
}

TEST(DocumentFile, DelayedChildrenCanBeDroppedOrAddedTo) {
    bytes_of(*sample(2));
    const DocPtr doc = loaddocument("out.reld");
    Node* first = firstchild(doc->root);
    Node* second = nextsibling(first);
    // The children of "first" have not been read yet; dropping them must clear the count as well,
    // or they would seem to be there still.
    freechildren(first);
    // "second" has two children waiting in the file. They must take their places ahead of "first",
    // which gives a count of 3 with "first" at the end.
    addchild(second, first);
    EXPECT_EQ(numchildren(first), 0);
    EXPECT_EQ(numchildren(second), 3);
    EXPECT_EQ(second->lastchild, first);
}

TEST(DocumentFile, DamageIsNamedInTheLog) {
    const std::string leaf = record("\1\0\0"s);
    std::string nested = leaf;
    // The loop wraps the leaf MaxDepth + 1 times, so the file is well formed and fails for its
    // depth alone.
    for (int depth = 0; depth <= MaxDepth; ++depth) nested = record("\1\0\1"s, nested);
    // Most cases spoil a single field. Octal 14 makes the header size 12, 0x41 encodes a name
    // count of -1, and 0x3F is a length or count of 63 with too few bytes behind it. A record that
    // declares no children but carries a leaf is read for 3 bytes of its 3 + 7 = 10.
    const std::pair<std::string, std::string> cases[] = {
        {"RELOAD", "Failed to load doc.reld: No magic RELD signature"},
        {"RELD\2", "Reload version 2 not supported"},
        {"RELD\1\14\0\0\0"s, "Reload header is 12instead of 13"},
        {document(leaf, ""), "bad name table offset"},
        {document(leaf, "\x41\1a"), "bad name count"},
        {document(leaf, "\1\x3F\x61"), "bad name length"},
        {document(record("\x80\x80\x80\x80\x80\0\0\0"s)), "bad name index"},
        {document(record("\1\6\xBF\xFF\xFF\xFF\x0F")), "bad string length"},
        {document(record("\1\0\x3F"s)), "bad child count"},
        {document(record("\1\0\2"s, leaf + record("\1\7\0"s))), "unknown node type 7\nchild 1 node load failed"},
        {document(record("\1\0\0"s, leaf)), "GOSH-diddly-DARN-it! Why did we read 3 bytes instead of 10!?"},
        {document(nested), "bad nesting depth"},
    };
    for (const auto& [bytes, complaint] : cases) {
        // Without the delay the whole tree is read here, so damage below the root makes the load
        // itself fail.
        EXPECT_EQ(load(bytes, LoadOptions::OptNoDelay), nullptr) << complaint;
        EXPECT_THAT(log_text(), HasSubstr(complaint));
    }
    // The root claims 255 bytes, more than the file holds. This is noticed even when children are
    // delayed.
    EXPECT_EQ(load(document("\xFF\0\0\0\1\0\0"s), LoadOptions::OptNone), nullptr);
    EXPECT_THAT(log_text(), HasSubstr("bad record size"));
}

TEST(DocumentFile, ABadNameIndexCostsOnlyTheName) {
    // Name 2 is asked for in a table of one. The node loads with an empty name and keeps its value
    // 7, in contrast to the unreadable name index in the test above.
    const DocPtr doc = load(document(record("\2\1\7\0"s)), LoadOptions::OptNone);
    EXPECT_EQ(nodename(doc->root), "");
    EXPECT_EQ(getinteger(doc->root), 7);
    EXPECT_EQ(log_text(), "Node has invalid name: #2\n");
}

TEST(DocumentFile, NoTruncationLoadsAndNoSpoiltByteDoesHarm) {
    const std::string whole = bytes_of(*sample(2));
    for (const LoadOptions options : BothWays) {
        for (std::size_t index = 0; index < whole.size(); ++index) {
            // The names come last in the file, so even a cut of one byte is noticed by a delayed
            // load, which reads no children.
            EXPECT_EQ(load(whole.substr(0, index), options), nullptr) << index;
            for (const char byte : {'\0', '\x3F', '\x7F', '\xFF'}) {
                const DocPtr doc = load(std::string(whole).replace(index, 1, 1, byte), options);
                if (doc) {
                    // Some spoilt files still load. Cloning and comparing then visit the whole
                    // tree, which forces delayed children to be read.
                    EXPECT_TRUE(comparenodes(doc->root, clonenodetree(doc->root)));
                }
            }
        }
    }
}

TEST(DocumentFile, AFailedLazyLoadKeepsItsChildrenOnceAndNeverReplacesTheFile) {
    const std::string damaged = document(record("\1\0\2"s, record("\1\0\0"s) + record("\1\7\0"s)));
    const DocPtr doc = load(damaged, LoadOptions::OptNone);
    // The load succeeds because the bad second child has not been read yet. Saving has to read it
    // and fails, and the target is the document's own source, which must survive.
    EXPECT_FALSE(serializebin("doc.reld", *doc));
    EXPECT_EQ(read_file("doc.reld"), damaged);
    // The root declared two children, and the count drops to the one that could be read. Later
    // access must not add that child again, so it is both the first and the last.
    EXPECT_EQ(numchildren(doc->root), 1);
    EXPECT_EQ(firstchild(doc->root), doc->root->lastchild);
}

TEST(DocumentFile, AFailedWriteKeepsTheOldFile) {
    const std::string old = bytes_of(*sample(1));

    const DocPtr too_many_names = createdocument("");
    // The loop alone makes MaxNames + 1 different names, one more than its limit, and the root
    // adds its own.
    for (int index = 0; index <= MaxNames; ++index) appendchildnode(too_many_names->root, std::to_string(index));
    EXPECT_FALSE(serializebin("out.reld", *too_many_names));
    EXPECT_THAT(log_text(), HasSubstr("failed to find string 32767 in string table"));

    // A limit on the size of files stands in for a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // A write beyond the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error that the save can handle.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered: an ordinary process cannot raise its hard limit again.
    const rlimit tight{.rlim_cur = 1000, .rlim_max = limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &tight);
    const bool written = serializebin("out.reld", *sample(100));
    // The limit holds for the whole process, so it is lifted before the checks and before later
    // tests write files.
    setrlimit(RLIMIT_FSIZE, &limit);

    EXPECT_FALSE(written);
    EXPECT_EQ(read_file("out.reld"), old);
    EXPECT_FALSE(isfile("out.reld.tmp"));
}

}  // namespace
}  // namespace zyr::reload
