// The script interpreter's stack of integers, and the one stack of 16-bit words that battle animations are built on.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/debuglog.h"

namespace zyr {

// Pushing tests nothing: ask checkoverflow() for the room first.
struct Stack {
    std::vector<int> bottom;  // The storage, a few elements longer than `size`.
    int pos = 0;              // The next free element, and so the number in use.
    int size = -1;            // The capacity; -1 while there is no storage.

    void push(int value) { bottom[pos++] = value; }
    int pop() { return bottom[--pos]; }
};

void createstack(Stack& stack);
void destroystack(Stack& stack);

namespace detail {
bool grow_stack(Stack& stack, int amount);
}

// Makes room for `amount` more elements. False, with the stack as it was, if there is not the memory.
inline bool checkoverflow(Stack& stack, int amount) {
    return amount < stack.size - stack.pos || detail::grow_stack(stack, amount);
}

void setupstack();
void releasestack();

namespace detail {
inline std::vector<std::int16_t> word_storage;
inline int word_depth = 0;
bool grow_word_stack();
}  // namespace detail

// Keeps the low 16 bits.
inline void pushw(int word) {
    if (detail::word_depth < std::ssize(detail::word_storage) || detail::grow_word_stack()) {
        detail::word_storage[detail::word_depth++] = static_cast<std::int16_t>(word);
    }
}

// Sign-extended. An empty stack is logged, and gives 0.
inline int popw() {
    if (detail::word_depth > 0) return detail::word_storage[--detail::word_depth];
    debug("underflow");
    return 0;
}

// The depth in bytes.
int stackpos();
// The pair of words `offset` pairs from the top, as one value: -1 is the pair pushed last. 0 outside the storage.
int readstackdw(int offset);

}  // namespace zyr
