/*
 * Fills, searches, sorts and compares plain arrays, and keeps name caches in arrays that the
 * caller supplies. search_string_cache() is what checks a cache's owner and marks its slots free,
 * while add_string_cache() does neither, so a search has to come before the first add.
 */
#include "foundation/containers.h"

#include <algorithm>
#include <cstring>

#include "foundation/globals.h"
#include "foundation/util.h"

namespace zyr {

namespace {

constexpr int FreeSlotKey = static_cast<int>(0xBE6F557C);

}  // namespace

void flusharray(std::span<int> array, int last, int value) {
    const std::ptrdiff_t size = std::ssize(array);
    // Widening `last` before adding 1 avoids overflow at the largest int. With 10 elements, a
    // `last` of 3 fills 4, and 20 fills all 10.
    std::fill_n(array.begin(), last == -1 ? size : bound(std::ptrdiff_t{last} + 1, {}, size), value);
}

void str_array_append(std::vector<std::string>& array, std::string_view text) {
    array.emplace_back(text);
}

void int_array_append(std::vector<int>& array, int value) {
    array.push_back(value);
}

int int_array_find(std::span<const int> array, int value) {
    const auto found = std::ranges::find(array, value);
    return found == array.end() ? -1 : static_cast<int>(found - array.begin());
}

void sort_integers_indices(std::span<int> indices, std::span<const int> keys) {
    const auto count = static_cast<int>(small(indices.size(), keys.size()));
    for (int next = 0; next < count; ++next) {
        int place = next;
        // Larger keys move one place right, and the strict comparison keeps equal keys in order.
        // Keys 30, 10, 20 give the positions 0, then 1 0, then 1 2 0.
        for (; place > 0 && keys[indices[place - 1]] > keys[next]; --place) indices[place] = indices[place - 1];
        indices[place] = next;
    }
}

int integer_compare(const int& a, const int& b) {
    // Unlike `a - b`, this cannot overflow.
    return (a > b) - (a < b);
}

int integerptr_compare(const int* const& a, const int* const& b) {
    return integer_compare(*a, *b);
}

int string_compare(const std::string& a, const std::string& b) {
    // strcmp() promises only a sign, so its result is reduced to -1, 0 or 1.
    return integer_compare(std::strcmp(a.c_str(), b.c_str()), 0);
}

int stringptr_compare(const std::string* const& a, const std::string* const& b) {
    return string_compare(*a, *b);
}

std::string name_cache_owner() {
    return sourcerpg + game;
}

std::string search_string_cache(std::span<IntStrPair> cache, int key, std::string_view resetter) {
    const std::span<IntStrPair> entries = cache.subspan(1);
    if (cache.front().s != resetter) {
        cache.front() = {.i = 0, .s = std::string(resetter)};
        std::ranges::fill(entries, IntStrPair{.i = FreeSlotKey});
    }
    const auto found = std::ranges::find(entries, key, &IntStrPair::i);
    return found == entries.end() ? "" : found->s;
}

void add_string_cache(std::span<IntStrPair> cache, int key, std::string_view value) {
    const std::span<IntStrPair> entries = cache.subspan(1);
    auto slot = std::ranges::find(entries, FreeSlotKey, &IntStrPair::i);
    if (slot == entries.end()) {
        int& last_replaced = cache.front().i;
        // The result runs from 1 to the number of slots and so never hits element 0: with 4 slots,
        // 3 leads to 4, and 4 to 1.
        last_replaced = last_replaced % static_cast<int>(entries.size()) + 1;
        slot = cache.begin() + last_replaced;
    }
    *slot = {.i = key, .s = std::string(value)};
}

}  // namespace zyr
