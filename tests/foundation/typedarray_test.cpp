/*
 * Checks arrays that carry a table describing their element type. The table decides how elements
 * are created, compared, sorted and shown, so two arrays with equal C++ types can still differ.
 * The tests also cover arguments that point into the array being edited, arrays that give up their
 * storage, and the difference between an unset array and an empty one. Misuse is expected to leave
 * a message in the log and end the process.
 */
#include "foundation/typedarray.h"

#include <gmock/gmock.h>

#include <functional>

#include "support/testfiles.h"

namespace zyr {
namespace {

using testing::EndsWith;
using testing::MatchesRegex;

TypedArray<int> integers(std::vector<int> values) {
    return {&type_tbl_integer, std::move(values)};
}

TEST(TypedArray, CanBeEditedWithItsOwnElements) {
    TypedArray<std::string> texts;
    // An array that has not been set up shows as nothing, whereas one that is set up but empty
    // shows as "[]".
    EXPECT_EQ(v_str(texts), "");
    // With a lower bound of -1 the first element sits at index -1 and is dropped, so the array
    // starts as b, a.
    array_to_vector(texts, std::vector<std::string>{"placeholder", "b", "a"}, -1);
    // The argument refers to an element of the same array. It must be copied before growing moves
    // the storage, or it would dangle; the next two calls set the same trap.
    array_append(texts, texts[0]);
    array_insert(texts, 0, texts[1]);
    array_extend(texts, texts);
    // The end is exclusive. Of the eight elements, 3 to 6 go, and 0, 1, 2 and 7 remain.
    array_delete_slice(texts, 3, 7);
    EXPECT_EQ(v_str(texts), R"(["a", "b", "a", "b"])");

    EXPECT_EQ(array_remove(texts, "b"), 1);
    EXPECT_EQ(array_remove(texts, "c"), -1);
    *array_expand(texts, 2) = "\xE9";
    // Bytes compare as unsigned, so 0xE9 sorts behind the letters and leads after the reversal.
    // The empty string is the second element added by array_expand.
    array_sort(texts);
    array_reverse(texts);
    EXPECT_EQ(v_str(texts), "[\"\xE9\", \"b\", \"a\", \"a\", \"\"]");
}

TEST(TypedArray, ATemporaryHandsOverItsElements) {
    TypedArray<int> source = integers({1, 2});
    TypedArray<int> copy;
    array_assign(copy, source);
    EXPECT_TRUE(array_equal(copy, source));

    TypedArray<int> heir;
    const int* const storage = &source[0];
    // Marking the source as temporary lets the heir take over its storage, as the equal addresses
    // show. The source is unset afterwards, and the mark does not pass to the heir.
    array_assign(heir, array_temp(source));
    EXPECT_EQ(&heir[0], storage);
    EXPECT_FALSE(source);
    EXPECT_FALSE(array_is_temp(heir));

    array_extend(heir, array_temp(copy));
    EXPECT_EQ(v_str(heir), "[1, 2, 1, 2]");
    // The extension above used up "copy", so this assigns from an unset array: the heir becomes
    // unset too, with a log line.
    array_assign(heir, copy);
    EXPECT_FALSE(heir);
    EXPECT_EQ(log_text(), "array_assign: NULL src\n");
}

TEST(TypedArray, TheTableDecidesHowElementsAreMadeFoundAndShown) {
    TypedArray<TypedArray<int>> rows;
    array_new(rows, 2, type_tbl_integer_vector);
    // Appending works at once because the table sets up the new rows as integer arrays. Appending
    // to an unset array would end the program.
    array_append(rows[1], 7);
    EXPECT_EQ(v_str(rows), "[[], [7]]");
    EXPECT_EQ(array_find(rows, integers({7})), 1);

    const TypedArray<double> reals{&type_tbl_double, {1e-14, 0.1 + 0.2}};
    // Doubles are compared with a tolerance: 0.1 + 0.2 misses 0.3 by about 5.6e-17 and is still
    // found, but 1e-14 does not count as 0.
    EXPECT_EQ(array_find(reals, 0.3), 1);
    EXPECT_EQ(array_find(reals, 0.0), -1);

    const TypeTable<int> opaque{.name = "thing"};
    const TypedArray<int> things{&opaque, {7}};
    EXPECT_EQ(v_str(things), "[<thing>]");
    // Both arrays hold a single 7, but their tables differ, and that alone makes them unequal.
    EXPECT_TRUE(array_inequal(things, rows[1]));
}

TEST(TypedArray, AListWithOddBoundsIsRefused) {
    TypedArray<std::string> texts;
    // Three elements counted from 1 give the bounds 1 TO 3, which are refused. The target ends up
    // empty but set up.
    array_to_vector(texts, std::vector<std::string>(3), 1);
    EXPECT_EQ(v_str(texts), "[]");
    EXPECT_EQ(log_text(), "error: array_to_vector: bad array size 1 TO 3\n");
}

TEST(TypedArray, MisuseIsLoggedAndEndsTheProgram) {
    const TypeTable<int> opaque{.name = "thing"};
    TypedArray<int> things{&opaque};
    TypedArray<int> unset;
    TypedArray<int> pair = integers({1, 2});
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { array_append(unset, 1); }, "array_append: array uninitialised"},
        {[&] { array_insert(pair, 3, 1); }, "array_insert: tried to insert at position 3 of array of length 2"},
        {[&] { array_delete_slice(pair, 0, 3); }, "array_delete_slice: invalid slice [0, 3) of array of length 2"},
        {[&] { array_extend_d(pair, things); }, "array_extend_d: these arrays have different types! integer and thing"},
        {[&] { array_sort(things); }, "array_sort: no comparison function for thing"},
    };
    for (const auto& [misuse, message] : cases) {
        // The misuse runs in a child process, so the arrays here stay intact for the next case.
        // The pattern is empty because the message goes to the log, which is checked on the next
        // line.
        EXPECT_DEATH(misuse(), "");
        EXPECT_THAT(take_log(), AllOf(MatchesRegex("On line [0-9]+ in typedarray.h: .*"), EndsWith(message + "\n")));
    }
}

}  // namespace
}  // namespace zyr
