// What a script command is, and the table through which the interpreter finds it.
//
//     void partymoney(Args) { state::scriptret = state::gold; }
//     constexpr Command MoneyCommands[] = {{CommandId::PartyMoney, partymoney}};
#pragma once

#include <span>

#include "scripts/commandids.h"
#include "scripts/scriptstate.h"

namespace zyr {

// The values of a command's arguments. Its result goes into state::scriptret, which is 0 beforehand.
class Args {
public:
    explicit Args(int count) : count_(count) {}

    // An argument that the script did not pass reads as an earlier operation left it, and games can tell.
    int operator[](int index) const { return state::retvals[index]; }

    // For the few commands that look at how many they were given.
    int count() const { return count_; }
    int value_or(int index, int fallback) const { return index < count_ ? (*this)[index] : fallback; }

private:
    int count_;
};

struct Command {
    CommandId id;
    void (*run)(Args args);
};

// An id that already has another handler keeps it, and that is logged.
void register_commands(std::span<const Command> commands);
bool command_exists(int id);
// Empties the table, as at the start of the program.
void forget_commands();

// Runs a command on the first `argc` of state::retvals.
void sfunctions(int id, int argc);

// Makes the running script wait. The driver knows, by the command's id, what for and what the two values mean.
void script_wait(int waitarg = 0, int waitarg2 = 0);

}  // namespace zyr
