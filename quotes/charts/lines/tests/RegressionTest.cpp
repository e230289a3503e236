/*
 * Checks the least-squares fit and its linear solver against hand-worked tables and closed-form
 * sums. A table goes in row by row with y as the last column, Calculation fits it, and the getters
 * then report coefficients (intercept first) and sums of squares. Modify is the thread through the
 * tests: true while the data has no successful fit, false after one, and still true when the fit
 * throws.
 */
#include "quotes/charts/lines/URegression.h"

#include "core/contracts/ZrExceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

using quotes::charts::lines::SolveLinearEquations;
using quotes::charts::lines::TLinearRegression;

namespace {

// FAIL returns only from this helper, so the calling test goes on to its next check. An exception
// not derived from Exception passes through the catch and fails the test in the framework.
void ExpectThrowMessage(const std::function<void()>& f, const std::string& message) {
    try {
        f();
        FAIL() << "no exception, expected " << message;
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), message);
    }
}

}  // namespace

TEST(Regression, WorkedLineAndItsStatistics) {
    // y = 1 + 2x exactly: mean 3, fitted 1, 3, 5, regression sum 4 + 0 + 4.
    const double t[] = {0, 1, 1, 3, 2, 5};
    // Three rows of two columns, read as (0, 1), (1, 3), (2, 5).
    TLinearRegression r(t, 3, 2);
    EXPECT_TRUE(r.Modify());
    EXPECT_EQ(r.GetAnswer(0), 0);  // before any fit
    r.Calculation();
    EXPECT_FALSE(r.Modify());
    EXPECT_NEAR(r.GetAnswer(0), 1, 1e-12);
    EXPECT_NEAR(r.GetAnswer(1), 2, 1e-12);
    EXPECT_NEAR(r.RegresSquareSum(), 8, 1e-12);
    EXPECT_NEAR(r.SurplusSquareSum(), 0, 1e-12);
    EXPECT_NEAR(r.Correlation(), 1, 1e-12);
    // The fit leaves no residual, so the variance is 0. F divides by that variance, and the
    // expected result is 0 rather than infinity.
    EXPECT_EQ(r.SurplusVariance(), 0);
    EXPECT_EQ(r.F_Test(), 0);
    EXPECT_EQ(r.StandardDiffer(), 0);
}

TEST(Regression, DegenerateTables) {
    const double constant[] = {0, 4, 1, 4, 2, 4};
    TLinearRegression c(constant, 3, 2);
    c.Calculation();
    EXPECT_EQ(c.DeviatSquareSum(), 0);
    EXPECT_EQ(c.Correlation(), 0);

    // As many rows as columns: no degrees of freedom left.
    const double square[] = {0, 1, 1, 2};
    // Two rows minus two coefficients leaves a divisor of 0 for the variance, which must come out
    // as 0 and not as NaN.
    TLinearRegression s(square, 2, 2);
    s.Calculation();
    EXPECT_EQ(s.SurplusVariance(), 0);
    EXPECT_EQ(s.F_Test(), 0);

    // All x equal: the last pivot is zero; answers and sums stay as they were.
    const double same[] = {2, 1, 2, 3, 2, 5};
    // The normal equations are 3a + 6b = 9 and 6a + 12b = 18; elimination leaves 12 - 6 * 6 / 3 =
    // 0 as the second pivot.
    TLinearRegression z(same, 3, 2);
    ExpectThrowMessage([&] { z.Calculation(); }, "Equation no solution or Infinite Solutions");
    EXPECT_TRUE(z.Modify());
    EXPECT_EQ(z.GetAnswer(1), 0);
}

TEST(Regression, SizeAndIndexErrorsLeaveTheObject) {
    const double t[] = {0, 1, 1, 3, 2, 5};
    TLinearRegression r(t, 3, 2);
    r.Calculation();
    // A rejected size must throw before anything is stored: the row count, the fitted state and
    // the slope are checked again below.
    ExpectThrowMessage([&] { r.SetRowCount(1); }, "Regression data matrix can not be less than 2 * 2");
    ExpectThrowMessage([&] { r.SetColCount(0); }, "Regression data matrix can not be less than 2 * 2");
    ExpectThrowMessage([&] { TLinearRegression(t, 1, 2); }, "Regression data matrix can not be less than 2 * 2");
    EXPECT_EQ(r.RowCount(), 3);
    EXPECT_FALSE(r.Modify());
    EXPECT_NEAR(r.GetAnswer(1), 2, 1e-12);
    ExpectThrowMessage([&] { r.GetAnswer(-1); }, "index out of range");
    ExpectThrowMessage([&] { r.GetAnswer(2); }, "index out of range");
}

TEST(Regression, NewDataOfTheSameSizeIsFittedAgain) {
    const double a[] = {0, 1, 1, 3, 2, 5};
    const double b[] = {0, 0, 1, -1, 2, -2};
    TLinearRegression r(a, 3, 2);
    r.Calculation();
    r.SetData(b, 3, 2);
    EXPECT_TRUE(r.Modify());
    r.Calculation();
    EXPECT_NEAR(r.GetAnswer(1), -1, 1e-12);
}

TEST(Regression, SolverSwapsOnlyForAZeroPivot) {
    // 0a + 1b = 2; 1a + 1b = 3 -> a = 1, b = 2.
    std::vector<double> x;
    // Rows are augmented, two coefficients and then the right side, so n unknowns take n * (n + 1)
    // values. The leading 0 forces the row swap.
    std::vector<double> n = {0, 1, 2, 1, 1, 3};
    ASSERT_TRUE(SolveLinearEquations(n, 2, x));
    EXPECT_NEAR(x[0], 1, 1e-12);
    EXPECT_NEAR(x[1], 2, 1e-12);
    EXPECT_EQ(n[0], 0);  // the caller's matrix is not changed
    // Here the first column is zero in both rows, so no swap can supply a pivot. The call after it
    // fails on size: one unknown needs 2 values, not 6.
    std::vector<double> none = {0, 1, 2, 0, 1, 3};
    EXPECT_FALSE(SolveLinearEquations(none, 2, x));
    EXPECT_FALSE(SolveLinearEquations(n, 1, x));
}

TEST(Regression, RandomTablesAgreeWithTheClosedForm) {
    std::mt19937 gen(29);
    std::uniform_real_distribution<double> d(-100, 100);
    for (int trial = 0; trial < 50; ++trial) {
        // Sizes run from 2 to 41 rows; at 2 the line passes through both points.
        const int n = 2 + trial % 40;
        std::vector<double> t;
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (int i = 0; i < n; ++i) {
            // The jitter stays within 0.1 of i, so neighbouring x values are at least 0.8 apart
            // and the slope's denominator cannot vanish.
            const double x = i + d(gen) / 1000, y = d(gen);
            t.insert(t.end(), {x, y});
            sx += x, sy += y, sxx += x * x, sxy += x * y;
        }
        const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        const double icpt = (sy - slope * sx) / n;
        TLinearRegression r(t.data(), n, 2);
        r.Calculation();
        EXPECT_NEAR(r.GetAnswer(1), slope, 1e-7 * (1 + std::abs(slope))) << n;
        EXPECT_NEAR(r.GetAnswer(0), icpt, 1e-6 * (1 + std::abs(icpt))) << n;
        double tss = 0;
        for (int i = 0; i < n; ++i)
            tss += (t[2 * i + 1] - sy / n) * (t[2 * i + 1] - sy / n);
        EXPECT_NEAR(r.DeviatSquareSum(), tss, 1e-6 * tss);
    }
}
