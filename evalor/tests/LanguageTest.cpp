// The expression language through the object a handle owns: values,
// variable numbering, syntax errors, run errors and the limits that keep
// any text safe.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "evalor/Expression.h"

namespace evalor {
namespace {

// One row of a table test. The values in `vars` go to the variables in order of first appearance,
// not by name. The run-error table reuses this type and never reads `expected`, so the 0 in its
// rows carries no meaning.
struct Valued {
    const char* text;
    std::vector<double> vars;  // values of variables 1..n-1
    double expected;
};

// Parses, compiles and runs; nullopt when any step fails.
std::optional<double> evaluate(Expression& e, std::string_view text, const std::vector<double>& vars) {
    // The order matters: a parse starts from zeroed variables, so values set before it would be
    // lost, and a run needs compiled code.
    if (!e.parse(text) || !e.compile())
        return std::nullopt;
    // Number 0 is the target, so the first value goes to variable 1.
    for (std::size_t i = 0; i < vars.size(); ++i)
        e.setVar(static_cast<int32_t>(i + 1), vars[i]);
    if (!e.run())
        return std::nullopt;
    return e.var(0);
}

TEST(Language, ValuesOfOperatorsAndFunctions) {
    // In the row with 现价 and 昨收, 现价 appears first and gets 11, 昨收 gets 10, and (11 - 10) / 10 *
    // 100 gives 10. The row round(0.49999999999999994) guards against rounding by floor(x + 0.5):
    // in doubles that sum is already 1, so the result would be 1 instead of 0.
    const Valued cases[] = {
        {"r = 1 + 2 * 3", {}, 7},
        {"r = (1 + 2) * 3", {}, 9},
        {"r = 10 - 4 - 3", {}, 3},  // left to right
        {"r = 48 / 4 / 2", {}, 6},  // left to right
        {"r = -2 * -3", {}, 6},
        {"r = - -2", {}, 2},
        {"r = --2", {}, 2},
        {"r = 2 - -3", {}, 5},
        {"r = -(1 + 2) * 2", {}, -6},
        {"r = 1.5e2 + .5 + 2. + 1E-1", {}, 152.6},  // 150 + 0.5 + 2 + 0.1
        {"r = 007", {}, 7},
        {"r = abs(-3)", {}, 3},
        {"r = MIN(4, 2)", {}, 2},
        {"r = Max(4, 2)", {}, 4},
        {"r = sqrt(16)", {}, 4},
        {"r = exp(0)", {}, 1},
        {"r = ln(1)", {}, 0},
        {"r = ln(exp(2))", {}, 2},
        {"r = log10(1000)", {}, 3},
        {"r = pow(2, 10)", {}, 1024},
        {"r = floor(-1.5)", {}, -2},
        {"r = ceil(-1.5)", {}, -1},
        {"r = round(2.5)", {}, 3},  // half away from zero
        {"r = round(-2.5)", {}, -3},
        {"r = round(0.49999999999999994)", {}, 0},
        {"r = max(min(a, b), 0)", {-1, 5}, 0},
        {"mid = (BidPrice1 + AskPrice1) / 2", {10, 11}, 10.5},
        {"涨幅 = (现价 - 昨收) / 昨收 * 100", {11, 10}, 10},
        {"r=a*b+c", {2, 3, 4}, 10},
        {"\tr\r\n=\u3000a ", {7}, 7},  // ASCII and ideographic spaces
        {"r = r + 1", {}, 1},          // the target read on the right: 0 before a run
    };
    for (const Valued& c : cases) {
        SCOPED_TRACE(c.text);
        // A new object for each row, so no value or code of one row can help the next to pass.
        Expression e;
        const auto value = evaluate(e, c.text, c.vars);
        // Must stop the test here, since the next line dereferences the optional.
        ASSERT_TRUE(value.has_value());
        // Compares within a few units in the last place, because literals such as 1E-1 have no
        // exact binary value.
        EXPECT_DOUBLE_EQ(*value, c.expected);
    }
}

// Pins the numbering that callers of setVar and var rely on. In "r = b + a * b - c" the target is
// 0, b is 1, a is 2, the second b reuses 1, and c is 3. A target that also stands on the right
// keeps number 0, so "R = r * 2" has one variable.
TEST(Language, VariablesAreTheTargetThenFirstAppearances) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"r = b + a * b - c", {"r", "b", "a", "c"}},
        {"x = 1", {"x"}},
        {"R = r * 2", {"R"}},                           // names ignore ASCII case
        {"x = Price + price + PRICE", {"x", "Price"}},  // as first spelled
        {"x = min + max(min, 1)", {"x", "min"}},        // a function name without "(" is a name
        {"结果 = 现价 * 2", {"结果", "现价"}},
        {"x_1 = _a2 + ＡＢ + ä", {"x_1", "_a2", "ＡＢ", "ä"}},
        {"Ä = ä", {"Ä", "ä"}},  // case folding is ASCII only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Expression e;
        ASSERT_TRUE(e.parse(c.text));
        // The count is checked first because the loop dereferences what varName returns, which is
        // null for a number out of range.
        ASSERT_EQ(e.varCount(), static_cast<int32_t>(c.names.size()));
        for (std::size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(*e.varName(static_cast<int32_t>(i)), c.names[i]);
        // Valid numbers run from 0 to varCount() - 1, and both neighbours of that range must give
        // null.
        EXPECT_EQ(e.varName(-1), nullptr);
        EXPECT_EQ(e.varName(e.varCount()), nullptr);
        EXPECT_EQ(e.wideVarName(e.varCount()), nullptr);
    }
}

// Each text is parsed over an expression that already compiled, so a failed parse has to clear the
// old names, tree and code rather than merely report the error.
TEST(Language, SyntaxErrorsFailAndLeaveNothing) {
    // The rows are std::string so that the one with an embedded NUL keeps all 7 of its characters;
    // as a C string it would end after "x = a", which is valid. Literals outside the range of
    // double are refused in both directions, 1e400 as well as 1e-400. The last rows hold bytes
    // that are not well-formed UTF-8.
    const std::string cases[] = {
        "",
        "   ",
        "1 + 2",
        "x",
        "x =",
        "x = ",
        "= 1",
        "x = 1 +",
        "x = (1",
        "x = 1)",
        "x = ()",
        "x = 1 2",
        "x = a b",
        "x = y = 1",
        "x == 1",
        "1 = 2",
        "f(x) = 1",
        "x = +2",
        "x = *2",
        "x = 1 +* 2",
        "x = foo(1)",
        "x = abs()",
        "x = abs(1, 2)",
        "x = min(1)",
        "x = min(1, 2, 3)",
        "x = pow(1 2)",
        "x = min(,1)",
        "x = abs(1",
        "x = 2x",
        "x = 1.2.3",
        "x = 1..2",
        "x = 1e",
        "x = 1e+",
        "x = .",
        "x = .e5",
        "x = 1e400",
        "x = 1e-400",
        "x = a；",
        "x = a（1）",
        "x = a $ b",
        "x = a ^ 2",
        "x = a; y = 1",
        std::string("x = a\0b", 7),
        "x\xff = 1",
        "x = \xc0\x80",
        "x = \xed\xa0\x80",
        "x = a\xe7\x8e",
        "x = \xf4\x90\x80\x80",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        Expression e;
        // Leaves one variable and runnable code behind, which the checks after the failed parse
        // must no longer find.
        ASSERT_TRUE(e.parse("old = 1"));
        ASSERT_TRUE(e.compile());
        EXPECT_FALSE(e.parse(text));
        EXPECT_EQ(e.varCount(), 0);
        EXPECT_EQ(e.varName(0), nullptr);
        EXPECT_FALSE(e.compile());
        EXPECT_FALSE(e.run());
    }
}

// Every row parses and compiles, and fails only when run. The check has to apply to each loaded
// and computed value, not just the final one: in 1 / (1e308 * 10) the product is infinite, yet the
// quotient would be a finite 0.
TEST(Language, RunErrorsFailAndKeepTheResult) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Valued cases[] = {
        {"r = 1 / 0", {}, 0},
        {"r = 0 / 0", {}, 0},
        {"r = -1 / -0", {}, 0},
        {"r = a / b", {1, 0}, 0},
        {"r = exp(1000)", {}, 0},
        {"r = 1e308 * 10", {}, 0},
        {"r = 1 / (1e308 * 10)", {}, 0},  // an overflow that a later step would hide
        {"r = sqrt(-1)", {}, 0},
        {"r = ln(0)", {}, 0},
        {"r = ln(-1)", {}, 0},
        {"r = log10(0)", {}, 0},
        {"r = pow(0, -1)", {}, 0},
        {"r = pow(-8, 1 / 3)", {}, 0},
        {"r = a", {nan}, 0},
        {"r = min(a, 1)", {nan}, 0},  // min would drop the NaN
        {"r = a * 0", {inf}, 0},
        {"r = 1 / a", {-inf}, 0},  // 1/-inf would be a harmless -0
    };
    for (const Valued& c : cases) {
        SCOPED_TRACE(c.text);
        Expression e;
        ASSERT_TRUE(e.parse(c.text));
        ASSERT_TRUE(e.compile());
        // A parse leaves the target at 0, so a mark other than 0 is needed to show that a failed
        // run did not write to it. It is set after the parse, which would otherwise reset it.
        e.setVar(0, 42);
        for (std::size_t i = 0; i < c.vars.size(); ++i)
            e.setVar(static_cast<int32_t>(i + 1), c.vars[i]);
        EXPECT_FALSE(e.run());
        EXPECT_EQ(e.var(0), 42);
    }
}

// Walks one object through its states: empty, parsed, compiled, run, and parsed again. Each step
// that is called too early must return false.
TEST(Language, RunNeedsCompiledCodeAndValuesPersist) {
    Expression e;
    EXPECT_FALSE(e.compile());
    EXPECT_FALSE(e.run());
    ASSERT_TRUE(e.parse("r = a + b"));
    EXPECT_FALSE(e.run());  // parsed, not compiled
    ASSERT_TRUE(e.compile());
    e.setVar(1, 2);
    e.setVar(2, 3);
    // The text has three variables, r, a and b, numbered 0 to 2, so 3 is the first number past the
    // end.
    e.setVar(3, 100);  // out of range: ignored
    e.setVar(-1, 100);
    ASSERT_TRUE(e.run());
    EXPECT_EQ(e.var(0), 5);
    e.setVar(2, 10);  // one item after another, the other value kept
    ASSERT_TRUE(e.run());
    // a still holds 2 from before the first run, so the sum is 2 + 10.
    EXPECT_EQ(e.var(0), 12);
    // Reading out of range gives 0, not the 100 that was offered to these numbers above.
    EXPECT_EQ(e.var(3), 0);
    EXPECT_EQ(e.var(-1), 0);
    // A new parse starts from zeroed variables and drops the old code.
    ASSERT_TRUE(e.parse("r = a"));
    // a is number 1 in both texts and last held 2, so a 0 here proves the reset.
    EXPECT_EQ(e.var(1), 0);
    EXPECT_FALSE(e.run());
}

// Deep input must come back as a failed parse, not as an exhausted call stack, while moderate
// depth still works.
TEST(Language, NestingIsLimitedAndLongTextsAreSafe) {
    // Repeats `open` and `close` around `core`: two levels of "abs(" around "-1" give "x =
    // abs(abs(-1))". An empty `close` builds prefix chains such as "x = --1", or brackets left
    // open.
    auto nested = [](int levels, std::string_view open, std::string_view core, std::string_view close) {
        std::string text = "x = ";
        for (int i = 0; i < levels; ++i)
            text += open;
        text += core;
        for (int i = 0; i < levels; ++i)
            text += close;
        return text;
    };
    // The first term is already in the text, so the loop starts at 1 and chain(3) gives "x =
    // a+a+a".
    auto chain = [](int terms) {
        std::string text = "x = a";
        for (int i = 1; i < terms; ++i)
            text += "+a";
        return text;
    };
    Expression e;
    EXPECT_TRUE(e.parse(nested(200, "(", "1", ")")));
    EXPECT_TRUE(e.parse(nested(100, "abs(", "-1", ")")));
    EXPECT_TRUE(e.parse(nested(200, "-", "1", "")));
    // This has to be the last of the four parses, because each one replaces the one before and the
    // chain is what gets compiled and run below.
    EXPECT_TRUE(e.parse(chain(200)));
    ASSERT_TRUE(e.compile());
    e.setVar(1, 0.5);
    ASSERT_TRUE(e.run());
    // 200 terms of 0.5 add up to 100 with no rounding, so an exact comparison holds.
    EXPECT_EQ(e.var(0), 100);

    EXPECT_FALSE(e.parse(nested(100000, "(", "1", ")")));
    EXPECT_FALSE(e.parse(nested(100000, "(", "1", "")));
    EXPECT_FALSE(e.parse(nested(100000, "-", "1", "")));
    EXPECT_FALSE(e.parse(nested(100000, "pow(1,", "1", ")")));
    // There are no brackets here, but a left-to-right sum nests its left operand once more with
    // every term.
    EXPECT_FALSE(e.parse(chain(100000)));

    // Long names and literals work; many variables work.
    const std::string name(1 << 20, 'n');
    // The name and the run of zeros are 1,048,576 characters each; the literal still has the value
    // 1.
    ASSERT_TRUE(e.parse("x = " + name + " + " + std::string(1 << 20, '0') + "1"));
    EXPECT_EQ(*e.varName(1), name);
    std::string many = "x = v0";
    for (int i = 1; i < 200; ++i)
        many += " * v" + std::to_string(i);
    ASSERT_TRUE(e.parse(many));
    // v0 to v199 are 200 names, and the target makes 201.
    EXPECT_EQ(e.varCount(), 201);
}

}  // namespace
}  // namespace evalor
