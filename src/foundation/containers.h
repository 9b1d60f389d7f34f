// Helpers for plain arrays, three-way comparisons, and a small cache of names by number.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zyr {

// Sets the elements from 0 to `last` inclusive; -1 means all of them.
void flusharray(std::span<int> array, int last = -1, int value = 0);
void str_array_append(std::vector<std::string>& array, std::string_view text);
void int_array_append(std::vector<int>& array, int value);
// The index of the first match, or -1.
int int_array_find(std::span<const int> array, int value);
// Fills `indices` with the positions of `keys` in ascending order of key, equal keys in their own order.
// Meant for a few dozen keys: it allocates nothing, and its time is quadratic.
void sort_integers_indices(std::span<int> indices, std::span<const int> keys);

// Each gives -1, 0 or 1. Text is compared as unsigned bytes, up to any zero byte.
int integer_compare(const int& a, const int& b);
int integerptr_compare(const int* const& a, const int* const& b);
int string_compare(const std::string& a, const std::string& b);
int stringptr_compare(const std::string* const& a, const std::string* const& b);

// A name cache is an array of these. Element 0 holds the slot last replaced and the owner; the rest are the slots.
struct IntStrPair {
    int i = 0;
    std::string s;
};

// The owner of the names of the game being played. Two games may share an archinym, so `game` alone would not do.
std::string name_cache_owner();
// The name cached for `key`, or "". A cache that was filled for another owner is emptied first.
std::string search_string_cache(std::span<IntStrPair> cache, int key, std::string_view resetter = name_cache_owner());
// Takes a free slot, or else each slot in turn.
void add_string_cache(std::span<IntStrPair> cache, int key, std::string_view value);

}  // namespace zyr
