/*
 * Flattens a parse tree into postfix instructions and runs them on a value stack. The constructor
 * walks the tree once, recording the greatest stack height, so run needs no bounds checks or
 * allocation. Emission and execution must agree on how many values each operation takes and
 * leaves.
 */
#include "evalor/Program.h"

#include <cmath>

namespace evalor {

Program::Program(const Ast& ast) {
    code_.reserve(ast.nodes.size());
    std::size_t depth = 0;
    if (ast.root >= 0)
        emit(ast, ast.root, depth);
    // Keeps one slot even when no code was emitted. Such a program ends with sp at base, so its
    // run returns false.
    if (stack_.empty())
        stack_.resize(1);
}

// Post-order walk; the parser bounds the tree's depth, so the recursion is
// bounded too. `depth` is the stack height at this point of the program.
void Program::emit(const Ast& ast, int32_t index, std::size_t& depth) {
    const Node& node = ast.nodes[index];
    uint32_t arg = 0;
    switch (node.op) {
        case Op::Const:
            arg = static_cast<uint32_t>(constants_.size());
            constants_.push_back(node.value);
            break;
        case Op::Var:
            arg = node.var;
            break;
        default:
            emit(ast, node.left, depth);
            if (arity(node.op) == 2)
                emit(ast, node.right, depth);
            // The operands are popped here and the result is pushed below. For a - b * c the
            // height goes 1, 2, 3, then 2 after the product and 1 after the difference, so the
            // stack gets three slots.
            depth -= arity(node.op);
            break;
    }
    code_.push_back({node.op, arg});
    ++depth;
    if (depth > stack_.size())
        stack_.resize(depth);
}

bool Program::run(double* vars) const {
    double* const base = stack_.data();
    double* sp = base;  // next free slot
    // Remembers any bad value, since a later step can hide one: 1 / (1 / 0) ends as 0, which is
    // finite, but the run still fails.
    bool finite = true;
    for (const Instruction& in : code_) {
        double r;
        switch (in.op) {
            case Op::Const:
                *sp++ = constants_[in.arg];
                continue;
            case Op::Var:
                r = vars[in.arg];
                *sp++ = r;
                finite &= std::isfinite(r);
                continue;
            case Op::Neg:
                r = -sp[-1];
                break;
            case Op::Abs:
                r = std::fabs(sp[-1]);
                break;
            case Op::Sqrt:
                r = std::sqrt(sp[-1]);
                break;
            case Op::Exp:
                r = std::exp(sp[-1]);
                break;
            case Op::Ln:
                r = std::log(sp[-1]);
                break;
            case Op::Log10:
                r = std::log10(sp[-1]);
                break;
            case Op::Floor:
                r = std::floor(sp[-1]);
                break;
            case Op::Ceil:
                r = std::ceil(sp[-1]);
                break;
            case Op::Round:
                r = std::round(sp[-1]);
                break;
            case Op::Add:
                // From here sp[-1] is the left operand and sp[0] the right one. The result
                // replaces the left, which leaves one value fewer.
                --sp;
                r = sp[-1] + sp[0];
                break;
            case Op::Sub:
                --sp;
                r = sp[-1] - sp[0];
                break;
            case Op::Mul:
                --sp;
                r = sp[-1] * sp[0];
                break;
            case Op::Div:
                --sp;
                r = sp[-1] / sp[0];
                break;
            case Op::Min:
                --sp;
                r = sp[0] < sp[-1] ? sp[0] : sp[-1];
                break;
            case Op::Max:
                --sp;
                r = sp[0] > sp[-1] ? sp[0] : sp[-1];
                break;
            case Op::Pow:
                --sp;
                r = std::pow(sp[-1], sp[0]);
                break;
            default:
                return false;
        }
        sp[-1] = r;
        finite &= std::isfinite(r);
    }
    // x / 0 gives an infinity or NaN, so the finiteness check covers it.
    if (!finite || sp != base + 1)
        return false;
    // The target is written last, after the checks. With x at 4, "x = x + 1" therefore reads 4
    // throughout and then stores 5.
    vars[0] = base[0];
    return true;
}

}  // namespace evalor
