// The script interpreter's stack of integers, and the one stack of 16-bit words that battle animations are built on.
#pragma once

#include <cstdint>
#include <vector>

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

// Keeps the low 16 bits.
void pushw(int word);
// Sign-extended. An empty stack is logged, and gives 0.
int popw();
// The depth in bytes.
int stackpos();
// The pair of words `offset` pairs from the top, as one value: -1 is the pair pushed last. 0 outside the storage.
int readstackdw(int offset);

}  // namespace zyr
