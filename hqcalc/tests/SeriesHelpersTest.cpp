#include <gtest/gtest.h>

#include <cmath>

#include "hqcalc/SeriesHelpers.h"

namespace hqcalc {
namespace {

TEST(SeriesHelpers, ExpMovingAverageSeedsWithTheFirstValue) {
    std::vector<double> x(20);
    for (int i = 0; i < 20; ++i)
        x[i] = 10 + (i * 7 % 5);
    std::vector<double> y(20, -1);
    ExpMovingAverage(x, y, 2, 0, 19);
    EXPECT_EQ(y, std::vector<double>(20, -1));  // N of 1 or 2 is refused

    ExpMovingAverage(x, y, 12, 0, 19);
    EXPECT_EQ(y[0], x[0]);
    double e = x[0];
    for (int i = 1; i < 20; ++i) {
        e += (x[i] - e) * 2 / 13;
        EXPECT_NEAR(y[i], e, 1e-12) << i;
    }

    // It runs only when End > Start + N, and never writes past a short
    // destination.
    std::vector<double> z(20, -1);
    ExpMovingAverage(x, z, 12, 7, 19);
    EXPECT_EQ(z[0], -1);
    std::vector<double> shortDest(10, -1);
    ExpMovingAverage(x, shortDest, 3, 0, 5);
    EXPECT_EQ(shortDest, std::vector<double>(10, -1));
}

TEST(SeriesHelpers, SimpleMovingAverageWritesFromStartPlusNMinus1) {
    const std::vector<double> x{1, 2, 3, 4, 5};
    std::vector<double> y(5, -1);
    SimpleMovingAverage(x, y, 3, 0, 5);
    EXPECT_EQ(y, (std::vector<double>{-1, -1, 2, 3, 4}));

    std::vector<double> z(5, -1);
    SimpleMovingAverage(x, z, 6, 0, 5);  // longer than the series
    SimpleMovingAverage(x, z, 0, 0, 5);
    SimpleMovingAverage(x, z, 2, -1, 5);  // would read before the first value
    SimpleMovingAverage(x, z, 2, 0, 6);   // would read past the end
    EXPECT_EQ(z, std::vector<double>(5, -1));

    SimpleMovingAverage(x, z, 2, 2, 4);
    EXPECT_EQ(z, (std::vector<double>{-1, -1, -1, 3.5, -1}));
}

// The running sum, stepped four bars at a time, against each window summed
// afresh, over every remainder of the steps and windows from 1 to 7 bars.
TEST(SeriesHelpers, SimpleMovingAverageAgreesWithEachWindowAtEverySplit) {
    std::vector<double> x;
    for (int i = 0; i < 23; ++i)
        x.push_back(10 + (i * 37 % 11) * 0.37 - (i % 3) * 1.25);
    for (int n = 1; n <= 7; ++n)
        for (int start = 0; start <= 3; ++start)
            for (int end = start + n; end <= static_cast<int>(x.size()); ++end) {
                std::vector<double> y(x.size(), -1);
                SimpleMovingAverage(x, y, n, start, end);
                for (int i = 0; i < static_cast<int>(x.size()); ++i) {
                    if (i < start + n - 1 || i >= end) {
                        EXPECT_EQ(y[i], -1) << n << " " << start << " " << end << " " << i;
                        continue;
                    }
                    double sum = 0;
                    for (int k = i - n + 1; k <= i; ++k)
                        sum += x[k];
                    EXPECT_NEAR(y[i], sum / n, 1e-12) << n << " " << start << " " << end << " " << i;
                }
            }
}

TEST(SeriesHelpers, MatrixLengthAndBarCount) {
    TArrayArrayDouble m{{1, 2}};
    SetMatrixLength(m, 0, 5);
    EXPECT_TRUE(m.empty());
    SetMatrixLength(m, 2, 3);
    EXPECT_EQ(m, (TArrayArrayDouble{{0, 0, 0}, {0, 0, 0}}));
    SetMatrixLength(m, -1, 3);
    EXPECT_TRUE(m.empty());

    TZrStockHistoryData h;
    EXPECT_EQ(GetHistoryDataCount(h), 0);
    h.DateTime = {20240102, 20240103};
    EXPECT_EQ(GetHistoryDataCount(h), 2);
}

TEST(SeriesHelpers, SplitDelimitedReadsLikeAStringList) {
    using V = std::vector<std::string>;
    struct Case {
        char delim;
        std::string text;
        V want;
    };
    const std::vector<Case> cases = {
        {',', "", {}},
        {',', "a,b,c", {"a", "b", "c"}},
        {',', "a,,b", {"a", "", "b"}},
        {',', "a,b,", {"a", "b", ""}},
        {',', "  a , b  ", {"a", "b"}},
        {',', "a b,c", {"a", "b", "c"}},  // blanks separate too
        {',', "\"a b\",c", {"a b", "c"}},
        {',', "\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
        {',', "\"open", {"open"}},
        {';', "1;2,3", {"1", "2,3"}},
        {',', std::string("a,b\0c", 5), {"a", "b"}},
        {',', "\xe4\xb8\xad,\xe6\x96\x87", {"\xe4\xb8\xad", "\xe6\x96\x87"}},
    };
    for (const auto& c : cases) {
        V got{"stale"};
        SplitDelimited(c.delim, c.text, got);
        EXPECT_EQ(got, c.want) << c.text;
    }
}

}  // namespace
}  // namespace hqcalc
