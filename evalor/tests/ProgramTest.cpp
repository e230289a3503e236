// The compiled program against the plain tree walk: same values, same
// failures, over a table of expressions and generated ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "evalor/Parser.h"
#include "evalor/Program.h"
#include "evalor/tests/TreeWalk.h"

namespace evalor {
namespace {

// Runs both ways over `vars` (vars[0] is the target) and expects the same
// outcome; returns whether the run succeeded.
bool expectAgreement(const Ast& ast, const std::vector<double>& vars) {
    // The reference takes the values as const, so `vars` still holds the original target for the
    // comparison after a failure.
    const auto expected = reference::walk(ast, vars);
    // The program writes its result into the array it is given, hence the copy.
    std::vector<double> actual = vars;
    const Program program(ast);
    const bool ok = program.run(actual.data());
    EXPECT_EQ(ok, expected.has_value());
    // Both are tested because the check above does not stop the function: when the two sides
    // disagree, `expected` may be empty. The values are compared exactly, with no tolerance. In
    // the other branch the target must be what it was before the run.
    if (ok && expected)
        EXPECT_EQ(actual[0], *expected);
    else
        EXPECT_EQ(actual[0], vars[0]);
    return ok;
}

// Each set has five values: the target, then up to four variables in order of first appearance,
// whatever their letters. The loops below index a set by variable number without a bounds check,
// so a text with a sixth name needs longer sets. The two sets with a NaN or an infinity start with
// 9, so a target cleared by a failed run would show.
const std::vector<std::vector<double>> kValueSets = {
    {0, 1, 2, 3, 4},
    {0, -1.5, 0.25, 1e10, -3},
    {0, 0, 0, 0, 0},
    {0, 1e300, 1e-300, -1e300, 7},
    {9, std::numeric_limits<double>::quiet_NaN(), 1, 1, 1},
    {9, 2, std::numeric_limits<double>::infinity(), 2, 2},
};

TEST(Program, AgreesWithTheTreeWalkOnATable) {
    const char* const texts[] = {
        "r = a + b * c - d / a",
        "r = (a + b) * (c - d) / (a - b)",
        "r = -a * -(b - c)",
        "r = a / b / c / d",
        "r = a - b - c - d",
        "r = abs(a - b) + sqrt(abs(c)) + exp(-abs(d))",
        "r = ln(abs(a) + 1) + log10(abs(b) + 1)",
        "r = pow(a, b) + pow(abs(c), 0.5)",
        "r = min(a, b) * max(c, d) + min(max(a, c), min(b, d))",
        "r = floor(a * 10) / 10 + ceil(b) - round(c / 3)",
        "r = r * 2 + a",
        "r = 1 / (a * b * c * d)",
        "r = exp(a * b)",
        "r = 12.5",
    };
    int succeeded = 0;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const auto ast = parse(text);
        ASSERT_TRUE(ast.has_value());
        for (const auto& set : kValueSets) {
            // Sized by the names in the text; "r = 12.5" uses only the target.
            std::vector<double> vars(ast->varNames.size());
            for (std::size_t i = 0; i < vars.size(); ++i)
                vars[i] = set[i];
            succeeded += expectAgreement(*ast, vars);
        }
    }
    // 14 texts over 6 sets make 84 runs. Without this floor the test would also pass if both sides
    // failed on everything.
    EXPECT_GT(succeeded, 40);  // most of the table runs, so values are compared
}

// Random expressions from the grammar, with a fixed seed.
class Generator {
public:
    // std::mt19937 gives the same numbers for the same seed, so a failing text turns up again on
    // the next run.
    explicit Generator(uint32_t seed) : random_(seed) {}

    // At depth 0 only the two leaf cases can be picked, and each recursive call passes a smaller
    // depth, so the recursion ends. Above that, picks 6, 7 and 8 all reach the default case, which
    // makes an infix operator three times as likely as any other single form.
    std::string expression(int depth) {
        const int pick = depth <= 0 ? static_cast<int>(random_() % 2) : static_cast<int>(random_() % 9);
        switch (pick) {
            // A whole number from 0 to 19, half the time with ".5" added, so literals are never
            // negative; a minus comes only from case 2.
            case 0:
                return std::to_string(static_cast<int>(random_() % 20)) + (random_() % 2 ? ".5" : "");
            // Only a to d, which together with the target r fit the five values of a set.
            case 1:
                return std::string(1, static_cast<char>('a' + random_() % 4));
            // Nested picks can give "--a", which the language reads as two negations.
            case 2:
                return "-" + expression(depth - 1);
            case 3:
                return "(" + expression(depth - 1) + ")";
            case 4: {
                static const char* const unary[] = {"abs", "sqrt", "exp", "ln", "log10", "floor", "ceil", "round"};
                return std::string(unary[random_() % 8]) + "(" + expression(depth - 1) + ")";
            }
            case 5: {
                static const char* const binary[] = {"min", "max", "pow"};
                return std::string(binary[random_() % 3]) + "(" + expression(depth - 1) + ", " + expression(depth - 1) +
                       ")";
            }
            // The operands are not bracketed, so precedence shapes the tree rather than the
            // recursion: "a + b" joined by * to "c" reads "a + b * c", where b * c comes first.
            default: {
                static const char ops[] = "+-*/";
                return expression(depth - 1) + " " + ops[random_() % 4] + " " + expression(depth - 1);
            }
        }
    }

private:
    std::mt19937 random_;
};

TEST(Program, AgreesWithTheTreeWalkOnGeneratedExpressions) {
    Generator generator(20261217);
    int succeeded = 0;
    for (int i = 0; i < 400; ++i) {
        const std::string text = "r = " + generator.expression(6);
        SCOPED_TRACE(text);
        const auto ast = parse(text);
        // The generator is meant to stay within the grammar, so a text that fails to parse is a
        // failure of the test, not a case to skip.
        ASSERT_TRUE(ast.has_value());
        for (const auto& set : kValueSets) {
            std::vector<double> vars(ast->varNames.size());
            for (std::size_t v = 0; v < vars.size(); ++v)
                vars[v] = set[v];
            succeeded += expectAgreement(*ast, vars);
        }
    }
    // 400 texts over 6 sets give 2400 runs, many of which fail on both sides through logarithms,
    // roots or overflow; this makes sure enough values were really compared.
    EXPECT_GT(succeeded, 400);
}

TEST(Program, IsPostfixWithAMinimalStack) {
    const auto ast = parse("x = a + b * 2");
    ASSERT_TRUE(ast.has_value());
    const Program program(*ast);
    std::vector<Op> ops;
    for (const auto& in : program.code())
        ops.push_back(in.op);
    EXPECT_EQ(ops, (std::vector<Op>{Op::Var, Op::Var, Op::Const, Op::Mul, Op::Add}));
    // a, b and 2 are all on the stack before Mul takes the top two; Mul leaves two values and Add
    // leaves one.
    EXPECT_EQ(program.stackSize(), 3u);

    // A left-to-right chain needs two slots however long it is.
    const auto chain = parse("x = a + b - c + d - 1 + a");
    ASSERT_TRUE(chain.has_value());
    // a + b is reduced to one value before c is loaded, and so on along the chain.
    EXPECT_EQ(Program(*chain).stackSize(), 2u);
}

}  // namespace
}  // namespace evalor
