#pragma once

// TLinearRegression: an ordinary least-squares fit of y = b0 + b1*x1 + ...
// + bk*xk over a row-major table whose last column is y, with the usual
// fit statistics. The K-line pane fits the closes between two bars on every
// drag step with a two-column table. Any thread, one object per thread.

#include <vector>

namespace quotes::charts::lines {

// Solves the m x m system given as an m x (m + 1) augmented row-major matrix
// by elimination without magnitude pivoting (a row is swapped in only for an
// exact zero pivot); false when it has no unique solution. The matrix is
// not changed.
bool SolveLinearEquations(const std::vector<double>& N, int m, std::vector<double>& x);

class TLinearRegression {
public:
    // Throws Exception("Regression data matrix can not be less than 2 * 2")
    // for fewer than 2 rows or columns.
    TLinearRegression(const double* AData, int ARowCount, int AColCount);

    void SetData(const double* AData, int ARowCount, int AColCount);
    // Fits the model when the results are stale; on failure the answers and
    // sums keep their previous values and the object stays stale.
    void Calculation();
    double GetAnswer(int index) const;

    int ColCount() const { return FColCount; }
    void SetColCount(int value);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int value);
    bool Modify() const { return FModify; }
    double RegresSquareSum() const { return FSquareSum; }
    double SurplusSquareSum() const { return FSurplusSum; }
    double DeviatSquareSum() const { return FSquareSum + FSurplusSum; }
    double RegresVariance() const;
    double SurplusVariance() const;
    double StandardDiffer() const;
    double Correlation() const;
    double F_Test() const;

private:
    void SetSize(int rows, int cols);
    void SetModify(bool value);

    std::vector<double> FData;
    std::vector<double> FAnswer;
    double FSquareSum = 0;
    double FSurplusSum = 0;
    int FRowCount = 0;
    int FColCount = 0;
    bool FModify = false;
};

}  // namespace quotes::charts::lines
