/*
 * Creates, grows and frees the storage behind both stacks. The inline functions of the header
 * handle the common case and come here when room runs out. Growth that fails leaves the contents
 * and the capacity as they were.
 */
#include "foundation/stacks.h"

#include <limits>
#include <new>

#include "foundation/debuglog.h"
#include "foundation/enumarray.h"

namespace zyr {

namespace {

constexpr int StackStep = 512;
constexpr int DoubleStepsAbove = 2048;
constexpr int StackReserve = 4;

constexpr std::size_t WordStackStep = 16384;

using detail::word_depth;
using detail::word_storage;

// A failed resize leaves the vector unchanged, so callers can go on with the old storage.
template <typename T>
bool try_resize(std::vector<T>& storage, std::size_t size) {
    try {
        storage.resize(size);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

void createstack(Stack& stack) {
    stack = {.bottom = std::vector<int>(StackStep), .size = StackStep - StackReserve};
}

void destroystack(Stack& stack) {
    stack = {};
}

// A stack with 508 of 508 in use that needs one more grows to 1020. Past 2048 each round adds
// 1024. The 64-bit sums cannot overflow before the limit is tested.
bool detail::grow_stack(Stack& stack, int amount) {
    std::int64_t size = stack.size;
    while (std::int64_t{stack.pos} + amount >= size) {
        size += StackStep;
        if (size > DoubleStepsAbove) size += StackStep;
    }
    if (size > std::numeric_limits<int>::max() || !try_resize(stack.bottom, size + StackReserve)) return false;
    stack.size = static_cast<int>(size);
    return true;
}

void setupstack() {
    releasestack();
    if (!try_resize(word_storage, WordStackStep)) debug("Not enough memory for stack");
}

void releasestack() {
    // Assigning a new vector gives the memory back, which clear() would not.
    word_storage = std::vector<std::int16_t>();
    word_depth = 0;
}

bool detail::grow_word_stack() {
    const bool grown = try_resize(word_storage, word_storage.size() + WordStackStep);
    if (!grown) debug("stack: out of memory");
    return grown;
}

int stackpos() {
    return word_depth * static_cast<int>(sizeof(std::int16_t));
}

// With 10 words pushed, offset -1 joins words 8 and 9, the later one on top. The unsigned cast
// keeps a negative low word from overwriting the high half.
int readstackdw(int offset) {
    const std::int64_t low = word_depth + 2 * std::int64_t{offset};
    if (!has_index(word_storage, low) || !has_index(word_storage, low + 1)) return 0;
    return word_storage[low + 1] << 16 | static_cast<std::uint16_t>(word_storage[low]);
}

}  // namespace zyr
