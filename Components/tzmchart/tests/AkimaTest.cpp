// The chart's Akima spline against values worked out apart from it by
// fixtures/akima.py from SciPy's Akima and Hermite interpolators (the end
// knots' parabola rule and the rule for a knot where neither side turns are
// stated there): the slopes at the knots, and the curve at a quarter, half
// and three quarters of every interval.
#include "Components/tzmchart/uZrAkima.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tzmchart {
namespace {

struct Case {
    const char* name;
    std::vector<double> xs, ys;
    std::vector<double> slopes;
    std::vector<std::pair<double, double>> values;
};

double At(const std::vector<TAkimaPiece>& pieces, double x) {
    for (const TAkimaPiece& p : pieces)
        if (p.X0 <= x && x <= p.X1) {
            const double t = x - p.X0;
            return p.A + t * (p.B + t * (p.C + t * p.D));
        }
    return std::numeric_limits<double>::quiet_NaN();
}

TEST(Akima, MatchesTheValuesWorkedOutApart) {
    // clang-format off
    const Case cases[] = {
        {"uneven", {0, 1, 3, 4, 6, 7}, {1, 2, 0, 5, 4, 6},
         {1.66666666667, 0.333333333333, 0.6, 1.11764705882, 1.16666666667, 2.83333333333},
         {{0.25, 1.375}, {0.5, 1.66666666666667}, {0.75, 1.875}, {1.5, 1.725}, {2, 0.933333333333333}, {2.5, 0.175}, {3.25, 0.813235294117647}, {3.5, 2.43529411764706}, {3.75, 4.08970588235294}, {4.5, 5.04871323529412}, {5, 4.48774509803922}, {5.5, 3.93290441176471}, {6.25, 4.34375}, {6.5, 4.79166666666667}, {6.75, 5.34375}}},
        {"straight", {0, 1, 2, 3, 5, 6, 7}, {0, 1, 2, 3, 3, 3, 3},
         {1, 1, 1, 0.666666666667, 0, 0, 0},
         {{0.25, 0.25}, {0.5, 0.5}, {0.75, 0.75}, {1.25, 1.25}, {1.5, 1.5}, {1.75, 1.75}, {2.25, 2.265625}, {2.5, 2.54166666666667}, {2.75, 2.796875}, {3.5, 3.1875}, {4, 3.16666666666667}, {4.5, 3.0625}, {5.25, 3}, {5.5, 3}, {5.75, 3}, {6.25, 3}, {6.5, 3}, {6.75, 3}}},
        {"five", {1, 2, 4, 5, 8}, {3, -1, 2, 2, 7},
         {-5.83333333333, -2.16666666667, 0.348837209302, 0.416666666667, 2.91666666667},
         {{1.25, 1.65625}, {1.5, 0.541666666666667}, {1.75, -0.34375}, {2.5, -1.17332848837209}, {3, -0.128875968992248}, {3.5, 1.23001453488372}, {4.25, 2.02952398255814}, {4.5, 1.99152131782946}, {4.75, 1.95775799418605}, {5.75, 2.546875}, {6.5, 3.5625}, {7.25, 5.046875}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::vector<TAkimaPiece> pieces = BuildAkimaSpline(c.xs, c.ys);
        ASSERT_EQ(pieces.size(), c.xs.size() - 1) << c.name;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // Each piece starts at its knot with the knot's value and slope,
            // and ends on the next knot.
            EXPECT_DOUBLE_EQ(pieces[i].A, c.ys[i]) << c.name << " knot " << i;
            EXPECT_NEAR(pieces[i].B, c.slopes[i], 1e-9) << c.name << " slope " << i;
            EXPECT_NEAR(At(pieces, c.xs[i + 1] - 1e-12), c.ys[i + 1], 1e-9) << c.name << " end " << i;
        }
        for (const auto& [x, y] : c.values)
            EXPECT_NEAR(At(pieces, x), y, 1e-9) << c.name << " at " << x;
    }
}

TEST(Akima, TooFewOrUnorderedOrNonFiniteKnotsGiveNoCurve) {
    EXPECT_TRUE(BuildAkimaSpline({0, 1, 2, 3}, {0, 1, 0, 1}).empty());
    EXPECT_TRUE(BuildAkimaSpline({0, 1, 1, 3, 4}, {0, 1, 0, 1, 0}).empty());
    EXPECT_TRUE(BuildAkimaSpline({0, 2, 1, 3, 4}, {0, 1, 0, 1, 0}).empty());
    EXPECT_TRUE(BuildAkimaSpline({0, 1, 2, 3, 4}, {0, 1, std::nan(""), 1, 0}).empty());
    EXPECT_TRUE(BuildAkimaSpline({0, 1, 2, 3, 4}, {0, 1, 0, 1}).empty());
}

}  // namespace
}  // namespace tzmchart
