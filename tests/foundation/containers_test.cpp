/*
 * Checks the containers and hashes that other code builds on: two stacks, array helpers, a name
 * cache, a linked list and a hash table. The list and the table link items through members inside
 * the items themselves, so one Letter serves both, and spell() checks a list's links in both
 * directions. Many expected values are exact sizes or hashes, so a change of growth step or hash
 * formula fails here.
 */
#include "foundation/containers.h"

#include <gmock/gmock.h>

#include <array>
#include <climits>

#include "foundation/doublelist.h"
#include "foundation/globals.h"
#include "foundation/hash.h"
#include "foundation/hashtable.h"
#include "foundation/stacks.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

using testing::ElementsAre;

// The containers point at the letters and do not copy them, so a letter must outlive its use in a
// list or table.
struct Letter {
    char name = 0;
    HashedItem<Letter> hashed;
    DListItem<Letter> links;
};

using LetterList = DoubleList<Letter, &Letter::links>;

// Reads the list forwards, checking that it is the same backwards.
std::string spell(const LetterList& list) {
    std::string forwards;
    std::string backwards;
    for (const Letter* each = list.first; each; each = each->links.next) forwards += each->name;
    // Walking from the end and inserting at the front gives the same word again, unless a prev
    // link disagrees with the next links.
    for (const Letter* each = list.last; each; each = each->links.prev) backwards.insert(0, 1, each->name);
    EXPECT_EQ(forwards, backwards);
    EXPECT_EQ(std::ssize(forwards), list.numitems);
    return forwards;
}

TEST(ScriptStack, GrowsInStepsUntilTheAmountFits) {
    Stack stack;
    createstack(stack);
    for (int i = 0; i < 500; ++i) stack.push(i);
    // With 500 items, 7 more make 507 and fit in 508, but 8 more would fill it exactly, and that
    // already grows the stack. In the same way 1544 more make 2044 and lead to 3068. For 9500
    // items six further steps of 1024 give only 9212, so it takes seven.
    for (const auto& [amount, size] : {std::pair{7, 508}, {8, 1020}, {1500, 2044}, {1544, 3068}, {9000, 10236}}) {
        EXPECT_TRUE(checkoverflow(stack, amount));
        EXPECT_EQ(stack.size, size);
    }
    // An amount that cannot be met is refused, and the items already on the stack stay as they
    // were.
    EXPECT_FALSE(checkoverflow(stack, INT_MAX));
    EXPECT_EQ(stack.pop(), 499);
}

TEST(WordStack, HoldsSixteenBitWords) {
    setupstack();
    // Only the low 16 bits are kept: 70000 - 65536 = 4464.
    pushw(70000);
    pushw(-2);
    EXPECT_EQ(stackpos(), 4);
    // The position counts bytes, two to a word. The last four bytes are read as one number with
    // the earlier word as its low half; a read from below the start gives 0.
    EXPECT_EQ(readstackdw(-1), -2 * 65536 + 4464);
    EXPECT_EQ(readstackdw(-2), 0);
    EXPECT_EQ(popw(), -2);
    EXPECT_EQ(popw(), 4464);
    EXPECT_EQ(popw(), 0);
    EXPECT_EQ(log_text(), "underflow\n");
}

TEST(WordStack, GrowsWhenFullAndIsNeverReadPastItsEnd) {
    setupstack();
    while (stackpos() < 32768) pushw(1);
    EXPECT_EQ(readstackdw(0), 0);
    pushw(2);
    // This number lies across the old end: the last 1 from before the growth is its low half and
    // the new 2 its high half.
    EXPECT_EQ(readstackdw(-1), 0x20001);
}

TEST(Arrays, TheIndexSortIsStable) {
    std::array<int, 4> indices{};
    sort_integers_indices(indices, std::array{5, 3, 5, 1});
    // The two fives keep their order, index 0 before index 2.
    EXPECT_THAT(indices, ElementsAre(3, 1, 0, 2));
}

TEST(Arrays, FlushingIncludesTheLastIndex) {
    std::array<int, 3> array{};
    // An end of -1 means the whole array. The second call then clears indices 0 and 1, its end
    // included, and leaves the last 7.
    flusharray(array, -1, 7);
    flusharray(array, 1);
    EXPECT_THAT(array, ElementsAre(0, 0, 7));
    EXPECT_EQ(int_array_find(array, 7), 2);
    EXPECT_EQ(int_array_find(array, 8), -1);
}

TEST(NameCache, ReplacesInTurnAndForgetsAnotherGamesNames) {
    // The game name is held fixed, so that the different source file alone must make the cache
    // forget.
    const ScopedValue same_archinym(game, "playing.tmp/quest");
    std::array<IntStrPair, 4> cache;
    const auto names = [&cache] {
        std::string found;
        for (int key = 0; key < 5; ++key) found += search_string_cache(cache, key);
        return found;
    };
    EXPECT_EQ(names(), "");
    for (int key = 0; key < 5; ++key) add_string_cache(cache, key, std::to_string(key));
    // Five names went into an array of four, and only the latest three are found.
    EXPECT_EQ(names(), "234");

    const ScopedValue another_file(sourcerpg, "sequel.rpg");
    EXPECT_EQ(names(), "");
}

TEST(Hashes, KnownValues) {
    EXPECT_EQ(strhash(""), 0x99829982U);
    EXPECT_EQ(strhash("abc"), 0x0730072FU);
    // The literal is split because a hexadecimal escape takes in every hex digit after it, and b
    // to e are such digits. A byte above 127 also shows whether characters are hashed as signed.
    EXPECT_EQ(strhash("\xFF"
                      "bcde"),
              0x8A128A11U);
}

TEST(Hashes, AFileIsHashedBlockByBlock) {
    make_file("f", std::string(4096, 'a') + "tail");
    EXPECT_EQ(hash_file("f"), 0x38B6D4CFU);
    EXPECT_EQ(hash_file("missing"), 0U);
    EXPECT_EQ(log_text(), "hash_file: couldn't open missing\n");
}

TEST(DoubleList, InsertsWalksAndRemoves) {
    Letter a{'a'}, b{'b'}, c{'c'};
    LetterList list;
    // A null position appends. The other two are each put before c, a first, which gives abc.
    dlist_insertat(list, nullptr, c);
    dlist_insertat(list, &c, a);
    dlist_insertat(list, &c, b);
    EXPECT_EQ(spell(list), "abc");
    // A walk from null starts at the first item, so two steps reach c. A walk past either end
    // gives null.
    EXPECT_EQ(dlist_walk(list, nullptr, 2), &c);
    EXPECT_EQ(dlist_walk(list, &c, -1), &b);
    EXPECT_EQ(dlist_walk(list, &b, 5), nullptr);

    dlist_remove(list, a);
    // Removing an item that is no longer in the list must change nothing, its count included.
    dlist_remove(list, a);
    EXPECT_EQ(spell(list), "bc");
    EXPECT_EQ(dlist_find(list, c), 1);
    EXPECT_EQ(dlist_find(list, a), -1);
}

TEST(DoubleList, AnyTwoItemsCanBeSwapped) {
    for (int first = 0; first < 5; ++first) {
        for (int second = 0; second < 5; ++second) {
            std::array<Letter, 5> letters{{{'a'}, {'b'}, {'c'}, {'d'}, {'e'}}};
            std::array<LetterList, 2> lists;
            // The first three letters go to one list and the last two to the other. The pairs thus
            // cover an item with itself, neighbours in both orders, list ends and swaps between
            // lists.
            for (int i = 0; i < 5; ++i) dlist_insertat(lists[i / 3], nullptr, letters[i]);
            dlist_swap(lists[first / 3], letters[first], lists[second / 3], letters[second]);

            std::string expected = "abcde";
            std::swap(expected[first], expected[second]);
            EXPECT_EQ(spell(lists[0]) + spell(lists[1]), expected);
        }
    }
}

TEST(HashTable, FindsIteratesAndRemovesWithinAChain) {
    // In a table of 4, the hashes 1 and 5 leave the same remainder and share a chain, while 3 has
    // its own.
    Letter a{'a', {.hash = 1}}, b{'b', {.hash = 1}}, c{'c', {.hash = 5}}, d{'d', {.hash = 3}};
    HashTable<Letter, &Letter::hashed, char> table;
    hash_construct(table, 4);
    table.comparefunc = [](const Letter& letter, const char* name) { return letter.name == *name; };
    for (Letter* letter : {&a, &b, &c, &d}) hash_add(table, *letter);
    // Without a name the letter added last under that hash is found. The name "c" is not found
    // under hash 1, although c is in the same chain, because its full hash is 5.
    EXPECT_EQ(hash_find(table, 1), &b);
    EXPECT_EQ(hash_find(table, 1, "a"), &a);
    EXPECT_EQ(hash_find(table, 1, "c"), nullptr);

    hash_remove(table, &b);
    hash_remove(table, &c);
    std::string seen;
    // An iteration begins with state 0 and a null letter; hash_iter moves both on until it returns
    // false.
    std::size_t state = 0;
    for (Letter* letter = nullptr; hash_iter(table, state, letter);) seen += letter->name;
    EXPECT_EQ(seen, "ad");
    EXPECT_EQ(table.numitems, 2);
}

}  // namespace
}  // namespace zyr
