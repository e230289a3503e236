#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The parse tree of one assignment `name = expression`. Nodes live in one
// vector and refer to their operands by index; the program that runs is the
// same operations in postfix order (see Program.h).
namespace evalor {

enum class Op : uint8_t {
    Const,  // push a literal
    Var,    // push a variable
    Neg,
    Add,
    Sub,
    Mul,
    Div,
    Abs,
    Min,
    Max,
    Sqrt,
    Exp,
    Ln,
    Log10,
    Pow,
    Floor,
    Ceil,
    Round,
};

// Number of operands an operation takes from the stack (0, 1 or 2).
int arity(Op op);

struct Node {
    Op op = Op::Const;
    int32_t left = -1;   // first operand
    int32_t right = -1;  // second operand of binary operations
    uint32_t var = 0;    // Var: variable index
    double value = 0;    // Const: the literal
};

struct Ast {
    std::vector<Node> nodes;
    int32_t root = -1;  // the right-hand side; the target is variable 0
    // Variable 0 is the assignment target, then the names of the right-hand
    // side in order of first appearance, each as first spelled.
    std::vector<std::string> varNames;
};

// An expression deeper than this (counting every operator of a chain and
// every level of parentheses) is refused, so that nothing recursing over a
// tree can exhaust the stack.
inline constexpr int kMaxDepth = 256;

}  // namespace evalor
