/*
 * Exercises the in-memory node tree: linking, moving and freeing nodes, converting values, cloning
 * and comparing, bit sets, keyed lookups and XML output. The fixture gives a test its own
 * document, and the helpers build children under the root and read the result back. One helper
 * condenses the root's children into a short string, so a wrong link, count or order shows up in
 * one comparison. Refused operations are checked through the unchanged tree and, in some tests,
 * through the text of the log.
 */
#include "foundation/reload.h"

#include <gmock/gmock.h>

#include <array>

#include "foundation/reloaddoc.h"
#include "foundation/reloadext.h"
#include "foundation/reloadxml.h"
#include "support/testfiles.h"

namespace zyr::reload {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;

class Tree : public testing::Test {
protected:
    Node* add(std::string_view name) { return appendchildnode(root, name); }

    // The names of the root's children, provided that the backward links and the count agree.
    std::string order() const {
        // The size check counts one byte per child, so order() works only while the root's
        // children have one-letter names. Two children named x give "xx" with a count of 2, but a
        // single child "party" would come out as "broken".
        std::string forward;
        std::string backward;
        for (const Node* child : children_of(root)) forward += nodename(child);
        for (const Node* child = root->lastchild; child; child = prevsibling(child)) backward.insert(0, child->name);
        return forward == backward && std::ssize(forward) == numchildren(root) ? forward : "broken";
    }

    std::string xml(bool debugging = false) const {
        // The file is still open when it is read back, so the text must have reached it by the
        // time serializexml returns.
        File file = open_file("doc.xml", OpenMode::Write);
        EXPECT_TRUE(serializexml(*doc, file, debugging));
        const std::string text = *read_file("doc.xml");
        EXPECT_THAT(text, testing::StartsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\n"));
        // The declaration line is checked above and cut off here, so callers compare the elements
        // alone.
        return text.substr(text.find('\n') + 1);
    }

    // Members are initialised in the order of their declaration, so doc must stay above root,
    // which is a plain pointer into it.
    DocPtr doc = createdocument("");
    Node* root = documentroot(*doc);
};

TEST_F(Tree, ANameIsStoredOnceAndFreedNodesGiveTheirMemoryBack) {
    // Braces evaluate from left to right, which fixes the numbering: the root's name takes 0, "a"
    // takes 1, "b" takes 2, and the second "a" finds 1 again.
    EXPECT_THAT((std::array{root->namenum, add("a")->namenum, add("b")->namenum, add("a")->namenum}),
                ElementsAre(0, 1, 2, 1));
    EXPECT_EQ(doc->numstrings, 3);
    EXPECT_EQ(findstringintable("c", *doc), -1);

    // The branch below uses only names that are already stored, so growth of the name table cannot
    // upset the comparison with this figure.
    const std::int64_t before = memoryusage(*doc);
    Node* branch = add("a");
    // The large string hangs on a grandchild of the root, so the usage falls back only if freenode
    // releases descendants as well.
    appendchildnode(branch, "b", std::string(100000, 'x'));
    EXPECT_GT(memoryusage(*doc), before + 100000);
    freenode(branch);
    EXPECT_EQ(memoryusage(*doc), before);
}

TEST_F(Tree, AHashTableKeepsRepeatedKeysInOrder) {
    ReloadHash& table = *createhashtable(*doc, hashzstring, 1);
    // Item 2 goes under "other", which leaves "key" with the items 1, 3 and 4 in that order.
    for (int item = 1; item <= 4; ++item) additem(table, item == 2 ? "other" : "key", item);
    // The number picks the occurrence, counted from 1, and not the item: the third "key" is item
    // 4, so 1 and 3 remain and 5 joins behind them.
    removekey(table, "key", 3);
    additem(table, "key", 5);
    EXPECT_THAT((std::array{finditem(table, "key"), finditem(table, "key", 2), finditem(table, "key", 3)}),
                ElementsAre(1, 3, 5));
    removekey(table, "key", EveryItem);
    // A missing key yields 0, so a stored 0 could not be told from a miss.
    EXPECT_EQ(finditem(table, "key"), 0);
    EXPECT_EQ(finditem(table, "other"), 2);
}

TEST_F(Tree, ValuesConvertBetweenTypes) {
    const auto as_all = [&](const auto& value) {
        setcontent(root, value);
        return std::tuple(getinteger(root), getfloat(root), getstring(root));
    };
    EXPECT_EQ(as_all(-3), std::tuple(-3, -3.0, "-3"));
    // Halves go to the even neighbour when a float is read as an integer: 2.5 gives 2, while 3.5
    // below gives 4.
    EXPECT_EQ(as_all(2.5), std::tuple(2, 2.5, "2.5"));
    EXPECT_EQ(as_all(3.5), std::tuple(4, 3.5, "3.5"));
    EXPECT_EQ(as_all(0.1), std::tuple(0, 0.1, "0.1"));
    // The integer reading stops at the point and gives 12. The float reading goes on through the
    // exponent and gives 125. Leading spaces and trailing letters harm neither.
    EXPECT_EQ(as_all(" 12.5e1kg"), std::tuple(12, 125.0, " 12.5e1kg"));
    // The new content is the tail of the node's present string: offset 7 skips the space and
    // "12.5e1", which leaves "kg".
    EXPECT_EQ(as_all(string_bytes(root).substr(7)), std::tuple(0, 0.0, "kg"));

    resizezstring(root, 1);
    // Growing fills with zero bytes: the "g" cut off by the first call does not come back.
    resizezstring(root, 3);
    EXPECT_EQ(getstring(root), "k\0\0"s);
    EXPECT_EQ(resizezstring(add("null"), 3), nullptr);
}

TEST_F(Tree, ChildAccessors) {
    setchildnode(root, "x", 4);
    // The second call changes the child made by the first, whereas appendchildnode adds another
    // "x". Lookup by name then finds the earlier one, with 5.
    setchildnode(root, "x", 5);
    appendchildnode(root, "x", 6);
    EXPECT_EQ(order(), "xx");
    EXPECT_EQ(getchildnodeint(root, "x"), 5);
    // Names are compared with regard to case, so "X" is missing and the default is returned.
    EXPECT_EQ(getchildnodeint(root, "X", 7), 7);
    // With a real parent the default 5 comes back as the truth value -1. With a null parent the
    // next line gets it back unaltered.
    EXPECT_EQ(getchildnodebool(root, "missing", 5), -1);
    EXPECT_EQ(getchildnodebool(nullptr, "missing", 5), 5);
    EXPECT_EQ(setchildnode(nullptr, "x", 1), nullptr);
    EXPECT_EQ(nodetype(setchildnode(root, "x")), NodeTypes::RltNull);

    // The search goes depth first: the "y" below the first child is met before the root's own "y",
    // although the latter is nearer to the root.
    Node* deep = appendchildnode(firstchild(root), "y");
    add("y");
    EXPECT_EQ(findchildbyname(root, "y"), deep);
}

TEST_F(Tree, SiblingsAreInsertedSwappedAndRemoved) {
    Node* b = add("b");
    Node* a = addsiblingbefore(b, createnode(b, "a"));
    Node* d = addsiblingafter(b, createnode(b, "d"));
    Node* c = addsiblingafter(b, createnode(b, "c"));
    // "a" already has a place in the tree, so this call leaves it there. Moving it would have
    // given "bcda".
    addsiblingafter(d, a);
    EXPECT_EQ(order(), "abcd");
    // The swaps cover neighbours at the front, neighbours at the back given in reverse order, and
    // the two ends of a list with nodes between them, because the links to mend differ in these
    // cases.
    swapsiblingnodes(a, b);
    EXPECT_EQ(order(), "bacd");
    swapsiblingnodes(d, c);
    EXPECT_EQ(order(), "badc");
    swapsiblingnodes(c, b);
    EXPECT_EQ(order(), "cadb");
    // Unlike addsiblingafter above, addchild moves a linked node: "b" leaves the root and goes
    // under "a". The two are then parent and child, so the swap is refused.
    addchild(a, b);
    swapsiblingnodes(a, b);
    EXPECT_EQ(log_text(), "SwapSiblingNodes: can't swap non-siblings\n");
    freenode(c);
    EXPECT_EQ(order(), "ad");
}

TEST_F(Tree, CyclesAndForeignNodesAreRefused) {
    Node* child = add("c");
    const DocPtr other = createdocument("o");
    // The first three calls would make a node its own descendant, the fourth mixes two documents,
    // and setrootnode is given a node that still has a parent. All must leave the tree as it was.
    addchild(child, child);
    addchild(child, root);
    addsiblingafter(child, root);
    addchild(root, documentroot(*other));
    setrootnode(doc.get(), child);
    EXPECT_EQ(documentroot(*doc), root);
    EXPECT_EQ(nodeparent(root), nullptr);
    EXPECT_EQ(order(), "c");
}

TEST_F(Tree, AProvisionalNodeStaysIfItHadChildren) {
    markprovisional(add("a"));
    Node* parent = add("b");
    markprovisional(parent);
    // Both the parent and its only child are marked. The child goes, but the parent stays, even
    // though it is empty afterwards; "a" had no children from the start and goes.
    markprovisional(appendchildnode(parent, "inner"));
    add("c");
    removeprovisionalnodes(root);
    EXPECT_EQ(order(), "bc");
    EXPECT_EQ(numchildren(parent), 0);
}

TEST_F(Tree, ACloneComparesEqualUntilItIsChanged) {
    // The zero byte inside the string shows that copying and comparing go by length and do not
    // stop at a terminator.
    appendchildnode(appendchildnode(root, "a", "x\0y"s), "b", 1.5);
    Node* clone = clonenodetree(root);
    EXPECT_TRUE(comparenodes(root, clone));

    renamenode(clone, "copy");
    setchildnode(firstchild(clone), "b", 2.5);
    // Setting a value on "a" changes its type but keeps its child "b", whose changed value is
    // still expected in the log.
    setchildnode(clone, "a", 1);
    appendchildnode(clone, "more");
    EXPECT_FALSE(comparenodes(root, clone));
    // The comparison does not stop at the first difference: names, child counts, types and values
    // are reported in one pass, in this order. The path is that of the first tree, as the renamed
    // root does not appear in it.
    EXPECT_THAT(log_text(), testing::ContainsRegex("Names of nodes differ! '.*Number of children on node .*"
                                                   "Types of node .*Value of node //a/b"));
}

TEST_F(Tree, BitSetsAreWordsLowByteFirst) {
    savebitsetarray(root, std::array{0x8001});
    // Bit 20 is bit 4 of the second 16-bit word, so the stored bytes are 01 80 for 0x8001 and then
    // 10. The high zero byte of the second word is not stored, and the negative index below
    // changes nothing.
    setbitset(root, 20, true);
    setbitset(root, -1, true);
    EXPECT_EQ(getstring(root), "\x01\x80\x10");
    setbitset(root, 0, false);
    EXPECT_THAT((std::array{getbitset(root, 0), getbitset(root, 15), getbitset(root, 999), getbitset(root, -1)}),
                ElementsAre(false, true, false, false));

    // A node without a value leaves the caller's words alone, but a short bit set clears the words
    // beyond its end: the last 7 becomes 0 further down.
    std::array words{7, 7, 7};
    loadbitsetarray(add("null"), words);
    EXPECT_THAT(words, ElementsAre(7, 7, 7));
    loadbitsetarray(root, words);
    EXPECT_THAT(words, ElementsAre(0x8000, 0x10, 0));
}

TEST_F(Tree, KeyValuePairsAndPaths) {
    Node* party = add("party");
    setkeyvaluenode(party, "slot", 4, 40, "hp");
    setkeyvaluenode(party, "slot", -5, 50, "mp");
    // Setting "hp" on the existing slot -5 reuses that slot, so the count stays 2, and drops its
    // "mp" child, as the failed lookup below confirms.
    Node* value = setkeyvaluenode(party, "slot", -5, 51, "hp");
    EXPECT_EQ(numchildren(party), 2);
    EXPECT_EQ(readkeyvaluenode(party, "slot", -5, 9, "hp"), 51);
    EXPECT_EQ(readkeyvaluenode(party, "slot", 6, 9, "hp"), 9);
    // The number in brackets is compared with the slot node's own value and is not a position,
    // which is why it may be negative. The path that getnodepath returns leaves it out.
    EXPECT_EQ(nodebypath(*doc, "/party/slot[-5]/hp"), value);
    EXPECT_EQ(getnodepath(value), "//party/slot/hp");
    for (const char* missing : {"", "/party/slot[6]/hp", "/slot"}) EXPECT_EQ(nodebypath(root, missing), nullptr);
    EXPECT_EQ(log_text(), "");

    EXPECT_EQ(getkeyvaluenode(party, "slot", -5, "mp"), nullptr);
    EXPECT_THAT(log_text(), HasSubstr("GetKeyValueNode(party, slot, -5): no 'mp' child!"));
    // Slot 4 exists, so a lenient number parser would find it for "04", " 4" or "+4". Only the
    // plain spelling of the number is accepted as an index.
    for (const std::string segment : {"slot[04]", "slot[ 4]", "slot[+4]", "slot[4", "slot[4]]", "slot[]"}) {
        EXPECT_EQ(nodebypath(party, "/" + segment), nullptr);
        EXPECT_THAT(log_text(), HasSubstr("malformed path index " + segment + "\n"));
    }
}

TEST_F(Tree, XmlText) {
    EXPECT_EQ(xml(), "<r:_ />\n");

    renamenode(root, "doc");
    // A child whose name starts with "@" is written as an attribute of its parent. Quotes are
    // escaped there, and ">" stays as it is here and in element text.
    appendchildnode(root, "@title", "\"<&>");
    appendchildnode(appendchildnode(root, "number", 5), "text", "a<b&c>");
    appendchildnode(root, "padded", " x");
    // A control character cannot stand in XML 1.0 text, so the value is written in base64: the
    // single byte 7 becomes "Bw==".
    appendchildnode(root, "bell", "\a");
    EXPECT_EQ(xml(),
              "<doc title=\"&quot;&lt;&amp;>\" xmlns:r=\"urn:zyrkante:reload\">\n"
              "\t<number>5\n\t\t<text>a&lt;b&amp;c></text>\n\t</number>\n"
              "\t<padded><r:ws> x</r:ws></padded>\n"
              "\t<bell r:encoding=\"base64\">Bw==</bell>\n"
              "</doc>\n");
}

TEST_F(Tree, XmlForDebuggingMarksStringsThatLookLikeNumbers) {
    // A string is marked if it reads just as a number would be printed. "00" and "12x" are not the
    // printed form of a number, so they cannot be mistaken for one.
    const std::pair<const char*, bool> cases[] = {{"", true},    {"0", true},    {"-12", true},  {"0.5", true},
                                                  {"00", false}, {"12x", false}, {"\xe9", false}};
    for (const auto& [text, marked] : cases) {
        setcontent(root, text);
        EXPECT_EQ(xml(true).find("<r:ws>") != std::string::npos, marked) << text;
        // The mark belongs to debugging output only: without it the same strings need no encoding.
        EXPECT_EQ(nodeneedsencoding(root, false), XmlEncoding::Plain) << text;
    }
}

}  // namespace
}  // namespace zyr::reload
