/*
 * Fits a linear model by normal equations: Calculation turns the table into sums,
 * SolveLinearEquations eliminates them, and the coefficients give the two square sums behind the
 * statistics. FModify marks results as stale; it is raised when the table or its size is set and
 * lowered at the end of a successful Calculation. Until then the answers and sums read as zero, so
 * call Calculation before reading them.
 */
#include "quotes/charts/lines/URegression.h"

#include "core/contracts/ZrExceptions.h"

#include <cmath>
#include <utility>

namespace quotes::charts::lines {

namespace {
constexpr const char* kSizeError = "Regression data matrix can not be less than 2 * 2";
}

// Works on a copy of N and assigns x only once a solution is certain, so a false return leaves the
// caller's x as it was.
bool SolveLinearEquations(const std::vector<double>& N, int m, std::vector<double>& x) {
    if (m < 2 || N.size() < static_cast<std::size_t>(m) * (m + 1))
        return false;
    const int w = m + 1;
    std::vector<double> a(N.begin(), N.begin() + static_cast<std::ptrdiff_t>(m) * w);
    auto at = [&](int r, int c) -> double& { return a[static_cast<std::size_t>(r) * w + c]; };
    for (int p = 0; p < m - 1; ++p) {
        // The system 0a + 1b = 2, 1a + 1b = 3 needs this swap; it then gives b = 2, a = 1.
        if (at(p, p) == 0) {
            int r = p + 1;
            while (r < m && at(r, p) == 0)
                ++r;
            if (r == m)
                return false;
            for (int c = 0; c < w; ++c)
                std::swap(at(p, c), at(r, c));
        }
        for (int r = p + 1; r < m; ++r) {
            // The factor is taken before the loop, which overwrites at(r, p) with its first step.
            const double f = at(r, p) / at(p, p);
            for (int c = p; c < w; ++c)
                at(r, c) -= f * at(p, c);
        }
    }
    // The elimination loop stops one column early, so the last pivot is checked here, before the
    // division.
    if (at(m - 1, m - 1) == 0)
        return false;
    x.assign(static_cast<std::size_t>(m), 0.0);
    x[m - 1] = at(m - 1, m) / at(m - 1, m - 1);
    for (int r = m - 2; r >= 0; --r) {
        double s = at(r, m);
        for (int c = r + 1; c < m; ++c)
            s -= at(r, c) * x[c];
        x[r] = s / at(r, r);
    }
    return true;
}

TLinearRegression::TLinearRegression(const double* AData, int ARowCount, int AColCount) {
    SetData(AData, ARowCount, AColCount);
}

void TLinearRegression::SetData(const double* AData, int ARowCount, int AColCount) {
    if (ARowCount < 2 || AColCount < 2)
        throw Exception(kSizeError);
    // Compared before SetSize overwrites the old sizes.
    const bool same = ARowCount == FRowCount && AColCount == FColCount;
    SetSize(ARowCount, AColCount);
    // With a null AData a resized table stays all zeros, while one of unchanged size keeps its
    // values.
    if (AData)
        FData.assign(AData, AData + static_cast<std::size_t>(ARowCount) * AColCount);
    // New data of the same size makes the fit stale as well; otherwise a
    // following Calculation would report the old table's answers.
    if (same)
        SetModify(true);
}

void TLinearRegression::SetColCount(int value) {
    if (value < 2)
        throw Exception(kSizeError);
    SetSize(FRowCount, value);
}

void TLinearRegression::SetRowCount(int value) {
    if (value < 2)
        throw Exception(kSizeError);
    SetSize(value, FColCount);
}

void TLinearRegression::SetSize(int rows, int cols) {
    if (rows == FRowCount && cols == FColCount)
        return;
    // A change of size drops the old table. The flag is lowered too, because SetModify(true) below
    // returns early, without its reset, if it is already up.
    if (!FData.empty() || !FAnswer.empty()) {
        FData.clear();
        FAnswer.clear();
        FModify = false;
    }
    FRowCount = rows;
    FColCount = cols;
    if (rows == 0 || cols == 0)
        return;
    FData.assign(static_cast<std::size_t>(rows) * cols, 0.0);
    FAnswer.assign(static_cast<std::size_t>(cols), 0.0);
    SetModify(true);
}

// Only the step from false to true clears the results; lowering the flag keeps the answers just
// computed.
void TLinearRegression::SetModify(bool value) {
    if (value == FModify)
        return;
    FModify = value;
    if (value) {
        std::fill(FAnswer.begin(), FAnswer.end(), 0.0);
        FSquareSum = 0;
        FSurplusSum = 0;
    }
}

// Points (1,3), (2,5), (3,7) give the rows 3 6 | 15 and 6 14 | 34, hence b1 = 4 / 2 = 2 and b0 =
// (15 - 12) / 3 = 1.
void TLinearRegression::Calculation() {
    const int n = FRowCount;
    const int C = FColCount;
    if (n <= 1 || C <= 1)
        throw Exception(kSizeError);
    if (!FModify)
        return;
    const int k = C - 1;
    const int w = C + 1;
    std::vector<double> N(static_cast<std::size_t>(C) * w, 0.0);
    auto at = [&](int r, int c) -> double& { return N[static_cast<std::size_t>(r) * w + c]; };
    auto cell = [&](int row, int col) { return FData[static_cast<std::size_t>(row) * C + col]; };
    at(0, 0) = n;
    for (int i = 0; i < k; ++i) {
        double sx = 0;
        for (int r = 0; r < n; ++r)
            sx += cell(r, i);
        // The matrix is symmetric, so each sum is stored on both sides and j can start at i.
        at(0, i + 1) = at(i + 1, 0) = sx;
        for (int j = i; j < k; ++j) {
            double sxx = 0;
            for (int r = 0; r < n; ++r)
                sxx += cell(r, i) * cell(r, j);
            at(i + 1, j + 1) = at(j + 1, i + 1) = sxx;
        }
    }
    double sy = 0;
    for (int r = 0; r < n; ++r)
        sy += cell(r, k);
    at(0, C) = sy;
    for (int i = 0; i < k; ++i) {
        double sxy = 0;
        for (int r = 0; r < n; ++r)
            sxy += cell(r, i) * cell(r, k);
        at(i + 1, C) = sxy;
    }
    std::vector<double> answer;
    // Solved into a local vector, so throwing here leaves the members untouched and the fit stale.
    if (!SolveLinearEquations(N, C, answer))
        throw Exception("Equation no solution or Infinite Solutions");
    FAnswer = std::move(answer);
    FSquareSum = 0;
    FSurplusSum = 0;
    const double mean = sy / n;
    for (int r = 0; r < n; ++r) {
        double fit = FAnswer[0];
        for (int i = 0; i < k; ++i)
            fit += FAnswer[i + 1] * cell(r, i);
        FSquareSum += (fit - mean) * (fit - mean);
        FSurplusSum += (cell(r, k) - fit) * (cell(r, k) - fit);
    }
    SetModify(false);
}

double TLinearRegression::GetAnswer(int index) const {
    if (index < 0 || index >= FColCount)
        throw Exception("index out of range");
    return static_cast<std::size_t>(index) < FAnswer.size() ? FAnswer[index] : 0.0;
}

double TLinearRegression::RegresVariance() const { return FColCount > 1 ? FSquareSum / (FColCount - 1) : 0.0; }

// Two rows with two columns leave no degrees of freedom; the result is then 0 instead of a
// division by zero.
double TLinearRegression::SurplusVariance() const {
    return FRowCount - FColCount > 0 ? FSurplusSum / (FRowCount - FColCount) : 0.0;
}

double TLinearRegression::StandardDiffer() const { return std::sqrt(SurplusVariance()); }

// The root is not negative, so a falling line also gives a positive value; d is 0 when a fitted y
// is constant.
double TLinearRegression::Correlation() const {
    const double d = DeviatSquareSum();
    return d != 0 ? std::sqrt(FSquareSum / d) : 0.0;
}

// An exact fit has no residual variance and returns 0 as well.
double TLinearRegression::F_Test() const {
    const double s = SurplusVariance();
    return s != 0 ? RegresVariance() / s : 0.0;
}

}  // namespace quotes::charts::lines
