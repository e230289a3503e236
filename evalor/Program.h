#pragma once

#include <cstdint>
#include <vector>

#include "evalor/Ast.h"

namespace evalor {

// The compiled form of a parse tree: its operations in postfix order, run by
// one loop over a value stack whose size is known at compile time.
class Program {
public:
    // Compiles the right-hand side of `ast`; the result goes to variable 0.
    explicit Program(const Ast& ast);

    // Runs over `vars` (as many as the tree has variables). Every value that
    // is loaded or computed must be finite: division by zero, overflow and
    // invalid operations (sqrt(-1), ln(0)...) make the run fail, and then
    // vars[0] keeps its value. Not reentrant: the stack is the program's own.
    bool run(double* vars) const;

    struct Instruction {
        Op op;
        uint32_t arg;  // Const: index into the constants; Var: variable index
    };
    const std::vector<Instruction>& code() const { return code_; }
    std::size_t stackSize() const { return stack_.size(); }

private:
    void emit(const Ast& ast, int32_t node, std::size_t& depth);

    std::vector<Instruction> code_;
    std::vector<double> constants_;
    mutable std::vector<double> stack_;
};

}  // namespace evalor
