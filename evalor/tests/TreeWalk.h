#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "evalor/Ast.h"

// Plain recursive evaluation of a parse tree: the reference that the
// compiled program is checked against (tests and the fuzz target). Same
// rule: every loaded or computed value must be finite.
namespace evalor::reference {

inline std::optional<double> finite(double v) {
    if (std::isfinite(v))
        return v;
    return std::nullopt;
}

inline std::optional<double> walk(const Ast& ast, int32_t index, const std::vector<double>& vars) {
    const Node& n = ast.nodes.at(index);
    if (n.op == Op::Const)
        return finite(n.value);
    if (n.op == Op::Var)
        return finite(vars.at(n.var));
    const auto a = walk(ast, n.left, vars);
    if (!a)
        return std::nullopt;
    if (arity(n.op) == 2) {
        const auto b = walk(ast, n.right, vars);
        if (!b)
            return std::nullopt;
        switch (n.op) {
            case Op::Add:
                return finite(*a + *b);
            case Op::Sub:
                return finite(*a - *b);
            case Op::Mul:
                return finite(*a * *b);
            case Op::Div:
                return finite(*a / *b);
            case Op::Min:
                return finite(std::min(*a, *b));
            case Op::Max:
                return finite(std::max(*a, *b));
            case Op::Pow:
                return finite(std::pow(*a, *b));
            default:
                return std::nullopt;
        }
    }
    switch (n.op) {
        case Op::Neg:
            return finite(-*a);
        case Op::Abs:
            return finite(std::fabs(*a));
        case Op::Sqrt:
            return finite(std::sqrt(*a));
        case Op::Exp:
            return finite(std::exp(*a));
        case Op::Ln:
            return finite(std::log(*a));
        case Op::Log10:
            return finite(std::log10(*a));
        case Op::Floor:
            return finite(std::floor(*a));
        case Op::Ceil:
            return finite(std::ceil(*a));
        case Op::Round:
            return finite(std::round(*a));
        default:
            return std::nullopt;
    }
}

// The value of the right-hand side for variables `vars` (vars[0] is the
// target and is read only where the right-hand side names it).
inline std::optional<double> walk(const Ast& ast, const std::vector<double>& vars) { return walk(ast, ast.root, vars); }

}  // namespace evalor::reference
