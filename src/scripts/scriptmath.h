// The operators of the script language. Arithmetic wraps around at 32 bits, and truth is 1 or 0.
#pragma once

#include "scripts/scriptstate.h"

namespace zyr {

// Performs an operator on state::retvals. One that fails, or has no result, leaves state::scriptret as it was.
void scriptmath(MathOp op);

// Of the operators that are worth having inside the evaluator's loop, those that give a value and change nothing.
// False, with nothing done, for the others, and for a division by 0, which must be reported.
[[gnu::always_inline]] inline bool try_value_math(MathOp op, int a, int b, int& result) {
    const auto give = [&](int value) {
        result = value;
        return true;
    };
    switch (op) {
        // Dividing the most negative number by -1 would trap.
        case MathOp::Mod: return b != 0 && give(b == -1 ? 0 : a % b);
        case MathOp::Divide: return b != 0 && give(b == -1 ? -a : a / b);
        case MathOp::Multiply: return give(a * b);
        case MathOp::Subtract: return give(a - b);
        case MathOp::Add: return give(a + b);
        case MathOp::Xor: return give(a ^ b);
        case MathOp::Or: return give(a | b);
        case MathOp::And: return give(a & b);
        case MathOp::Equal: return give(a == b);
        case MathOp::NotEqual: return give(a != b);
        case MathOp::Less: return give(a < b);
        case MathOp::Greater: return give(a > b);
        case MathOp::LessOrEqual: return give(a <= b);
        case MathOp::GreaterOrEqual: return give(a >= b);
        case MathOp::Not: return give(a == 0);
        // These two are only reached when the first operand has not settled the matter.
        case MathOp::LogicalAnd:
        case MathOp::LogicalOr: return give(b != 0);
        case MathOp::LogicalXor: return give((a != 0) != (b != 0));
        case MathOp::Abs: return give(a < 0 ? -a : a);
        case MathOp::Sign: return give((a > 0) - (a < 0));
        default: return false;
    }
}

// The same, and the operators on a variable. False, with nothing done, for the rare operators and for operands that
// must be reported. `heap` is where the running script's locals begin.
inline bool try_common_math(MathOp op, int a, int b, int heap, int& result) {
    const auto add_to_variable = [&](int amount) {
        int* variable = find_variable(a, heap);
        if (variable) *variable += amount;
        return variable != nullptr;
    };
    switch (op) {
        case MathOp::SetVar: {
            int* variable = find_variable(a, heap);
            if (!variable) return false;
            *variable = result = b;
            return true;
        }
        case MathOp::Inc: return add_to_variable(b);
        case MathOp::Dec: return add_to_variable(-b);
        default: return try_value_math(op, a, b, result);
    }
}

}  // namespace zyr
